#include "platform/posix/clock_step_program.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/time_zone_file.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"
#include "platform/time_zone_rule.h"
#include "platform/time_zone_validation.h"

#include <time.h>

#include <cerrno>
#include <chrono>

namespace {

ClockMoment Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ClockMoment{std::chrono::seconds{now.tv_sec} +
                     std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds{now.tv_nsec})};
}

}  // namespace

void CPosixClock::GetSystemTime(SYSTEMTIME* utc) { *utc = ToSystemTime(Now()); }

void CPosixClock::GetLocalTime(SYSTEMTIME* local) {
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  *local = ToLocalReading(zone, Now());
}

// Linux judges the time before the right to set it, so EPERM means a time
// it would take from a process with the right: only then is the step handed
// over.
int CPosixClock::SetSystemTime(const SYSTEMTIME* utc) {
  if (!IsSettableSystemTime(*utc)) return 0;
  const std::chrono::sys_time<std::chrono::nanoseconds> target = ToClockMoment(*utc);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(target.time_since_epoch());
  timespec setting{};
  setting.tv_sec = static_cast<time_t>(seconds.count());
  setting.tv_nsec = static_cast<long>((target.time_since_epoch() - seconds).count());
  if (clock_settime(CLOCK_REALTIME, &setting) == 0) return 1;
  if (errno != EPERM) return 0;
  return StepClockTo(m_stepProgram, target) ? 1 : 0;
}

// An unreadable zone file reads as UTC, as it does for the C library.
std::uint32_t CPosixClock::GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
  const std::optional<TIME_ZONE_INFORMATION> read = m_zoneFile.Read(SystemZoneFilePath());
  *zone = read.value_or(TIME_ZONE_INFORMATION{});
  return read ? ZoneTimeAt(*read, Now()) : TIME_ZONE_ID_INVALID;
}

int CPosixClock::SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) {
  if (!IsValidTimeZone(*zone) || !WriteTimeZoneFile(SystemZoneFilePath(), *zone)) return 0;
  // The C library notices a replaced file at its next tzset, so where it
  // reads this file the process's C-runtime local time follows too.
  tzset();
  return 1;
}

CClockBackend& OsClockBackend() {
  static CPosixClock backend(InstalledStepProgram());
  return backend;
}
