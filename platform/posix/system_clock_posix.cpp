// The clock and zone of a POSIX system: CLOCK_REALTIME, and the TZif file the
// C library reads as the system's zone. Setting the clock needs CAP_SYS_TIME
// (root, or `setcap cap_sys_time+ep` on the executable); without it
// clock_settime fails and so does SetSystemTime.
#include "platform/posix/time_zone_file.h"
#include "platform/posix/zone_file_cache.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"
#include "platform/time_zone_rule.h"
#include "platform/time_zone_validation.h"

#include <time.h>

#include <chrono>

namespace {

ClockMoment Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ClockMoment{std::chrono::seconds{now.tv_sec} +
                     std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds{now.tv_nsec})};
}

// Local readings come from the zone file itself rather than from the C
// library's cached zone, so they follow a new zone at once, also when the file
// is not the one the C library reads. The file is decoded again only when it
// has changed.
class CPosixClock : public CClockBackend {
 public:
  void GetSystemTime(SYSTEMTIME* utc) override { *utc = ToSystemTime(Now()); }

  void GetLocalTime(SYSTEMTIME* local) override {
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    *local = ToLocalReading(zone, Now());
  }

  int SetSystemTime(const SYSTEMTIME* utc) override {
    if (!IsSettableSystemTime(*utc)) return 0;
    const std::chrono::milliseconds sinceEpoch = ToClockMoment(*utc).time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    timespec target{};
    target.tv_sec = static_cast<time_t>(seconds.count());
    target.tv_nsec = static_cast<long>(std::chrono::nanoseconds{sinceEpoch - seconds}.count());
    return clock_settime(CLOCK_REALTIME, &target) == 0 ? 1 : 0;
  }

  // An unreadable zone file reads as UTC, as it does for the C library.
  std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) override {
    const std::optional<TIME_ZONE_INFORMATION> read = m_zoneFile.Read(SystemZoneFilePath());
    *zone = read.value_or(TIME_ZONE_INFORMATION{});
    return read ? ZoneTimeAt(*read, Now()) : TIME_ZONE_ID_INVALID;
  }

  int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) override {
    if (!IsValidTimeZone(*zone) || !WriteTimeZoneFile(SystemZoneFilePath(), *zone)) return 0;
    // The C library notices a replaced file at its next tzset, so where it
    // reads this file the process's C-runtime local time follows too.
    tzset();
    return 1;
  }

 private:
  CZoneFileCache m_zoneFile;
};

}  // namespace

CClockBackend& OsClockBackend() {
  static CPosixClock backend;
  return backend;
}
