// The clock and zone of a POSIX system: CLOCK_REALTIME, and the TZif file the
// C library reads as the system's zone.
//
// Setting the clock: a process with the right to (CAP_SYS_TIME: root, or a
// service granted it) sets it itself; one without hands the step to the
// clock-step program (clock_step_program.h), which holds the right for root
// and the group meridane. Setting the zone writes the zone file, which only
// a process that may write it (root) can.
#pragma once

#include "platform/posix/zone_file_cache.h"
#include "platform/system_clock.h"

#include <string>
#include <utility>

// Local readings come from the zone file itself rather than from the C
// library's cached zone, so they follow a new zone at once, also when the file
// is not the one the C library reads. The file is decoded again only when it
// has changed.
class CPosixClock : public CClockBackend {
 public:
  // `stepProgram`: the clock-step program's path (the operating system's
  // backend takes InstalledStepProgram()).
  explicit CPosixClock(std::string stepProgram) : m_stepProgram(std::move(stepProgram)) {}

  void GetSystemTime(SYSTEMTIME* utc) override;
  void GetLocalTime(SYSTEMTIME* local) override;
  int SetSystemTime(const SYSTEMTIME* utc) override;
  std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) override;
  int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) override;

 private:
  std::string m_stepProgram;
  CZoneFileCache m_zoneFile;
};
