/*
 * Exercises a clock that keeps its own time and zone behind calls in the Windows style, where 1
 * means accepted and 0 refused. The time runs on from what was set, so readings are compared with
 * a window of ten seconds instead of one exact value. Local time follows from the simulated UTC
 * and the zone held at that moment, and a refused call leaves both as they were.
 */
#include "platform/settable_clock_range.h"
#include "platform/simulated_clock.h"

#include "tests/platform/readings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

using std::chrono::seconds;

TEST(CSimulatedClock, RunsOnFromWhatWasSet) {
  CSimulatedClock clock(Reading(2024, 7, 1, 10));
  SYSTEMTIME now;
  clock.GetSystemTime(&now);
  EXPECT_GE(ToClockMoment(now), ToClockMoment(Reading(2024, 7, 1, 10)));
  EXPECT_LT(ToClockMoment(now), ToClockMoment(Reading(2024, 7, 1, 10)) + seconds{10});

  const SYSTEMTIME set = Reading(2007, 7, 4, 20, 15, 30, 500);
  ASSERT_EQ(clock.SetSystemTime(&set), 1);
  clock.GetSystemTime(&now);
  EXPECT_GE(ToClockMoment(now), ToClockMoment(set));
  EXPECT_LT(ToClockMoment(now), ToClockMoment(set) + seconds{10});
  EXPECT_EQ(now.wDayOfWeek, 3) << "2007-07-04 is a Wednesday";
  ASSERT_EQ(clock.AcceptedSettings().size(), 1u);
  EXPECT_EQ(Show(clock.AcceptedSettings()[0]), Show(set));
}

TEST(CSimulatedClock, RefusesWhatTheRealClockRefusesAndWhenToldTo) {
  CSimulatedClock clock(Reading(2024, 7, 1, 10));
  const SYSTEMTIME february30 = Reading(2024, 2, 30, 12);
  EXPECT_EQ(clock.SetSystemTime(&february30), 0);
  clock.RefuseSetTime(true);
  const SYSTEMTIME valid = Reading(2007, 7, 4, 20, 15, 30);
  EXPECT_EQ(clock.SetSystemTime(&valid), 0);
  // Neither refusal is recorded: not the impossible date, and not the valid reading that came
  // while refusing was switched on.
  EXPECT_TRUE(clock.AcceptedSettings().empty());
  SYSTEMTIME now;
  clock.GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2024) << "the clock runs on unchanged";
  clock.RefuseSetTime(false);
  EXPECT_EQ(clock.SetSystemTime(&valid), 1);

  // A constructor has no result to refuse with, so month 13 and a zone 1500 minutes (25 hours)
  // from UTC throw instead.
  EXPECT_THROW(CSimulatedClock(Reading(2024, 13, 1)), std::invalid_argument);
  EXPECT_THROW(CSimulatedClock(Reading(2024, 7, 1), Zone(1500, "W")), std::invalid_argument);
}

// Readings valid by their fields that this system's clock cannot be set to:
// a dry run must not report them as set.
TEST(CSimulatedClock, RefusesWhatTheSystemsClockCannotTake) {
  const SettableClockRange range = SystemSettableClockRange();
  // Both ends of the range belong to it; a single millisecond beyond either is refused.
  const struct {
    ClockMoment moment;
    int accepted;
  } cases[] = {
      {range.earliest, 1},
      {range.latest, 1},
      {range.earliest - std::chrono::milliseconds{1}, 0},
      {range.latest + std::chrono::milliseconds{1}, 0},
  };
  for (const auto& c : cases) {
    CSimulatedClock clock(Reading(2024, 7, 1, 10));
    const SYSTEMTIME utc = ToSystemTime(c.moment);
    EXPECT_EQ(clock.SetSystemTime(&utc), c.accepted) << Show(utc);
  }
}

TEST(CSimulatedClock, KeepsItsZoneAndGivesLocalTimeByIt) {
  CSimulatedClock clock(Reading(2024, 7, 1, 10), CentralEurope());
  TIME_ZONE_INFORMATION zone;
  EXPECT_EQ(clock.GetTimeZoneInformation(&zone), TIME_ZONE_ID_DAYLIGHT);
  EXPECT_EQ(Show(zone), Show(CentralEurope()));
  SYSTEMTIME local;
  clock.GetLocalTime(&local);
  // 10:00 UTC plus two hours of summer time. The clock has run for moments only, so the hour is
  // still certain.
  EXPECT_EQ(local.wHour, 12);

  const TIME_ZONE_INFORMATION eastern = Zone(300, "EST");
  ASSERT_EQ(clock.SetTimeZoneInformation(&eastern), 1);
  EXPECT_EQ(clock.GetTimeZoneInformation(&zone), TIME_ZONE_ID_UNKNOWN);
  clock.GetLocalTime(&local);
  // Bias is what local time lacks to UTC, in minutes: 10:00 less 300 minutes is 05:00.
  EXPECT_EQ(local.wHour, 5) << "the new zone counts at once";

  TIME_ZONE_INFORMATION oneTime = CentralEurope();
  // A year other than 0 makes the date a single occasion instead of a yearly rule, and the clock
  // refuses such a zone.
  oneTime.StandardDate.wYear = 2024;
  EXPECT_EQ(clock.SetTimeZoneInformation(&oneTime), 0);
  clock.GetTimeZoneInformation(&zone);
  EXPECT_EQ(Show(zone), Show(eastern)) << "a refused zone leaves the old one";
}

}  // namespace
