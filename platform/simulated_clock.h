// A clock and zone that live in memory: the backend tests and the demo
// install in place of the operating system's, so that nothing they do reaches
// the real clock.
//
// It starts at a given UTC reading and runs on at the real rate; it accepts
// and refuses the same readings and zone records as the real clock, and can
// be told to refuse every setting as a process without the right would.
#pragma once

#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"

#include <chrono>
#include <vector>

class CSimulatedClock : public CClockBackend {
 public:
  // Throws std::invalid_argument when `startUtc` or `zone` would be refused
  // by the setters.
  explicit CSimulatedClock(const SYSTEMTIME& startUtc, const TIME_ZONE_INFORMATION& zone = {});

  void GetSystemTime(SYSTEMTIME* utc) override;
  void GetLocalTime(SYSTEMTIME* local) override;
  int SetSystemTime(const SYSTEMTIME* utc) override;
  std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) override;
  int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) override;

  // While true, SetSystemTime refuses every reading.
  void RefuseSetTime(bool refuse) { m_refuseSetTime = refuse; }

  // The readings SetSystemTime accepted, oldest first, as they were given.
  const std::vector<SYSTEMTIME>& AcceptedSettings() const { return m_acceptedSettings; }

 private:
  ClockMoment Now() const;

  ClockMoment m_setReading;
  std::chrono::steady_clock::time_point m_setAt = std::chrono::steady_clock::now();
  TIME_ZONE_INFORMATION m_zone;
  bool m_refuseSetTime = false;
  std::vector<SYSTEMTIME> m_acceptedSettings;
};
