/*
 * Brackets one synchronisation between two system clock readings and returns its result, with a
 * signed error only if it succeeded and the simulated clock accepted a setting.
 */
#include "bench/setting_error.h"

#include "platform/system_time_conversion.h"
#include "sync/sync_result.h"

#include <chrono>

TimedSetting SynchronizeAndMeasure(CTimeSync& timeSync, const CSimulatedClock& clock, const FoundBurst& found) {
  using namespace std::chrono;
  const auto before = system_clock::now();
  TimedSetting setting;
  setting.result = timeSync.Synchronize(found, ZDA_PC_ZONE, false, 0);
  const auto after = system_clock::now();
  if (setting.result == SYNC_OK && !clock.AcceptedSettings().empty()) {
    const auto set = ToClockMoment(clock.AcceptedSettings().back());
    const auto settingMoment = before + (after - before) / 2;
    // Called from 100 to 104 ms, a clock set to 101 is compared with 102: error -1, so negative
    // means behind.
    setting.errorMs = duration<double, std::milli>(set.time_since_epoch() - settingMoment.time_since_epoch()).count();
  }
  return setting;
}
