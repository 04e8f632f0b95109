// The clock and zone of Windows, read for real; setting them only after the
// process has given up the rights to, so that the refusal is what is tested
// and the machine's clock and zone stay as they are.
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/time_zone_rule.h"
#include "tests/platform/readings.h"
#include "tests/win32/running_on_wine.h"
#include "tests/win32/token_rights.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

ClockMoment SystemClockNow() {
  return std::chrono::floor<milliseconds>(std::chrono::system_clock::now());
}

TEST(WindowsClock, ReadsUtcAndLocalTimeByTheSystemsZone) {
  CClockBackend& clock = OsClockBackend();
  const ClockMoment before = SystemClockNow();
  SYSTEMTIME utc;
  clock.GetSystemTime(&utc);
  SYSTEMTIME local;
  clock.GetLocalTime(&local);
  const ClockMoment after = SystemClockNow();
  EXPECT_GE(ToClockMoment(utc), before - seconds{1}) << Show(utc);
  EXPECT_LE(ToClockMoment(utc), after + seconds{1}) << Show(utc);
  EXPECT_EQ(ToSystemTime(ToClockMoment(utc)).wDayOfWeek, utc.wDayOfWeek);

  TIME_ZONE_INFORMATION zone;
  const std::uint32_t which = clock.GetTimeZoneInformation(&zone);
  ASSERT_NE(which, TIME_ZONE_ID_INVALID);
  EXPECT_EQ(which, ZoneTimeAt(zone, ToClockMoment(utc))) << Show(zone);
  // UTC = local time + the bias in force.
  const auto localAsUtc = ToClockMoment(local) + std::chrono::minutes{BiasAt(zone, ToClockMoment(utc))};
  EXPECT_LT(std::chrono::abs(localAsUtc - ToClockMoment(utc)), seconds{1}) << Show(local) << " by " << Show(zone);
}

TEST(WindowsClock, RefusesToSetClockAndZoneWithoutTheRights) {
  ASSERT_TRUE(RemoveClockAndZoneRights()) << "the rights could not be shown gone, so nothing was set";
  CClockBackend& clock = OsClockBackend();
  const auto offsetBefore = std::chrono::system_clock::now().time_since_epoch() -
                            std::chrono::steady_clock::now().time_since_epoch();

  const SYSTEMTIME sixHoursOn = ToSystemTime(SystemClockNow() + std::chrono::hours{6});
  EXPECT_EQ(clock.SetSystemTime(&sixHoursOn), 0) << "on " << SystemName();

  TIME_ZONE_INFORMATION zone;
  clock.GetTimeZoneInformation(&zone);
  const TIME_ZONE_INFORMATION other = Zone(zone.Bias == 300 ? 0 : 300, "Elsewhere");
  EXPECT_EQ(clock.SetTimeZoneInformation(&other), 0) << "on " << SystemName();
  TIME_ZONE_INFORMATION after;
  clock.GetTimeZoneInformation(&after);
  EXPECT_EQ(Show(after), Show(zone));

  // A step would be six hours; what remains is the clocks' ordinary drift.
  const auto offsetAfter = std::chrono::system_clock::now().time_since_epoch() -
                           std::chrono::steady_clock::now().time_since_epoch();
  EXPECT_LT(std::chrono::abs(offsetAfter - offsetBefore), seconds{1});
}

TEST(WindowsClock, RefusesReadingsOutOfRangeBeforeAskingWindows) {
  ASSERT_TRUE(RemoveClockAndZoneRights()) << "the rights could not be shown gone, so nothing was set";
  CClockBackend& clock = OsClockBackend();
  for (const SYSTEMTIME& reading : {Reading(2024, 13, 1), Reading(2023, 2, 29), Reading(2024, 7, 1, 24)}) {
    EXPECT_EQ(clock.SetSystemTime(&reading), 0) << Show(reading);
  }
  const TIME_ZONE_INFORMATION tooFarAhead = Zone(1500, "Beyond");
  EXPECT_EQ(clock.SetTimeZoneInformation(&tooFarAhead), 0);
}

}  // namespace
