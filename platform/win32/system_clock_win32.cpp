// The clock and zone of Windows, through its own calls. Setting either needs
// a right that administrators hold but that is off by default; the calls turn
// it on for themselves, and without it they fail.
#include "platform/system_clock.h"
#include "platform/system_time_validation.h"
#include "platform/time_zone_validation.h"
#include "platform/win32/windows_clock_calls.h"

#include <cstring>

namespace {

template <typename To, typename From>
void CopyZone(const From& from, To* to) {
  static_assert(sizeof from.StandardName == sizeof to->StandardName);
  to->Bias = from.Bias;
  std::memcpy(to->StandardName, from.StandardName, sizeof to->StandardName);
  windows_clock::CopyReading(from.StandardDate, &to->StandardDate);
  to->StandardBias = from.StandardBias;
  std::memcpy(to->DaylightName, from.DaylightName, sizeof to->DaylightName);
  windows_clock::CopyReading(from.DaylightDate, &to->DaylightDate);
  to->DaylightBias = from.DaylightBias;
}

class CWindowsClock : public CClockBackend {
 public:
  void GetSystemTime(SYSTEMTIME* utc) override {
    windows_clock::Reading now;
    windows_clock::GetSystemTime(&now);
    windows_clock::CopyReading(now, utc);
  }

  void GetLocalTime(SYSTEMTIME* local) override {
    windows_clock::Reading now;
    windows_clock::GetLocalTime(&now);
    windows_clock::CopyReading(now, local);
  }

  // Fields are checked here as on every system, so that what Windows would
  // refuse is refused before the right is asked for.
  int SetSystemTime(const SYSTEMTIME* utc) override {
    if (!IsValidSystemTime(*utc)) return 0;
    windows_clock::Reading target;
    windows_clock::CopyReading(*utc, &target);
    return windows_clock::SetSystemTime(target) ? 1 : 0;
  }

  std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) override {
    windows_clock::Zone system;
    const std::uint32_t id = windows_clock::GetTimeZoneInformation(&system);
    CopyZone(system, zone);
    return id;
  }

  int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) override {
    if (!IsValidTimeZone(*zone)) return 0;
    windows_clock::Zone system;
    CopyZone(*zone, &system);
    return windows_clock::SetTimeZoneInformation(system) ? 1 : 0;
  }
};

}  // namespace

CClockBackend& OsClockBackend() {
  static CWindowsClock backend;
  return backend;
}
