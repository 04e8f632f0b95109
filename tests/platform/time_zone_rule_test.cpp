/*
 * Checks two things about a zone record: the local time and zone state it gives for a moment in
 * UTC, and whether its fields can serve as a yearly rule at all. Conversions are tried on both
 * sides of a change, because the daylight date is written in local standard time and the standard
 * date in local daylight time. Each table entry carries a description that a failure prints.
 */
#include "platform/time_zone_rule.h"

#include "platform/time_zone_validation.h"
#include "tests/platform/readings.h"

#include <gtest/gtest.h>

namespace {

struct LocalCase {
  const char* what;
  TIME_ZONE_INFORMATION zone;
  SYSTEMTIME utc;
  SYSTEMTIME local;
  // The TIME_ZONE_ID value in force at `utc`; UNKNOWN stands for a zone without daylight dates.
  std::uint32_t zoneTime;
};

TEST(ToLocalReading, AppliesTheZoneTimeInForce) {
  const TIME_ZONE_INFORMATION europe = CentralEurope();
  const TIME_ZONE_INFORMATION australia = EasternAustralia();
  // The 30 and -60 must have no effect, as there are no dates: 00:00 UTC gives 05:30.
  const TIME_ZONE_INFORMATION noDaylight = Zone(-330, "IST", 30, "IDT", -60);
  // February 2024 has Sundays on the 4th, 11th, 18th and 25th. Week 5 therefore has to mean the
  // last one, not a fifth.
  const TIME_ZONE_INFORMATION lastSundayOfFebruary =
      Zone(0, "AAA", 0, "BBB", -60, YearlyDate(2, 5, 0, 2), YearlyDate(10, 5, 0, 3));
  // Standard time is UTC-1 and daylight time UTC+1, so a change moves the clock by two hours. In
  // March 02:00 standard is 03:00 UTC and becomes 04:00; in October 03:00 daylight is 02:00 UTC
  // and becomes 01:00. Using the wrong bias for either date would shift the moment of the change.
  const TIME_ZONE_INFORMATION standardBias = Zone(0, "AAA", 60, "BBB", -60, YearlyDate(3, 5, 0, 2),
                                                  YearlyDate(10, 5, 0, 3));
  const LocalCase cases[] = {
      {"winter", europe, Reading(2024, 1, 15, 12), Reading(2024, 1, 15, 13), TIME_ZONE_ID_STANDARD},
      {"last second before daylight time", europe, Reading(2024, 3, 31, 0, 59, 59),
       Reading(2024, 3, 31, 1, 59, 59), TIME_ZONE_ID_STANDARD},
      {"daylight time starts at 02:00 standard", europe, Reading(2024, 3, 31, 1), Reading(2024, 3, 31, 3),
       TIME_ZONE_ID_DAYLIGHT},
      {"last second of daylight time", europe, Reading(2024, 10, 27, 0, 59, 59), Reading(2024, 10, 27, 2, 59, 59),
       TIME_ZONE_ID_DAYLIGHT},
      {"standard time starts at 03:00 daylight", europe, Reading(2024, 10, 27, 1), Reading(2024, 10, 27, 2),
       TIME_ZONE_ID_STANDARD},
      {"southern summer", australia, Reading(2024, 1, 15), Reading(2024, 1, 15, 11), TIME_ZONE_ID_DAYLIGHT},
      {"southern daylight time over new year", australia, Reading(2024, 12, 31, 13), Reading(2025, 1, 1),
       TIME_ZONE_ID_DAYLIGHT},
      {"southern daylight time ends", australia, Reading(2024, 4, 6, 15, 59, 59), Reading(2024, 4, 7, 2, 59, 59),
       TIME_ZONE_ID_DAYLIGHT},
      {"southern standard time", australia, Reading(2024, 4, 6, 16), Reading(2024, 4, 7, 2), TIME_ZONE_ID_STANDARD},
      {"southern daylight time starts", australia, Reading(2024, 10, 5, 16), Reading(2024, 10, 6, 3),
       TIME_ZONE_ID_DAYLIGHT},
      {"no daylight dates: Bias alone", noDaylight, Reading(2024, 7, 1), Reading(2024, 7, 1, 5, 30),
       TIME_ZONE_ID_UNKNOWN},
      {"week 5 in a month with four Sundays", lastSundayOfFebruary, Reading(2024, 2, 25, 1, 59, 59),
       Reading(2024, 2, 25, 1, 59, 59), TIME_ZONE_ID_STANDARD},
      {"week 5 is the last Sunday", lastSundayOfFebruary, Reading(2024, 2, 25, 2), Reading(2024, 2, 25, 3),
       TIME_ZONE_ID_DAYLIGHT},
      {"StandardBias counts in standard time", standardBias, Reading(2024, 3, 31, 2, 59, 59),
       Reading(2024, 3, 31, 1, 59, 59), TIME_ZONE_ID_STANDARD},
      {"daylight date is in local standard time", standardBias, Reading(2024, 3, 31, 3), Reading(2024, 3, 31, 4),
       TIME_ZONE_ID_DAYLIGHT},
      {"standard date is in local daylight time", standardBias, Reading(2024, 10, 27, 2),
       Reading(2024, 10, 27, 1), TIME_ZONE_ID_STANDARD},
  };
  for (const LocalCase& c : cases) {
    const ClockMoment utc = ToClockMoment(c.utc);
    EXPECT_EQ(Show(ToLocalReading(c.zone, utc)), Show(c.local)) << c.what;
    EXPECT_EQ(ZoneTimeAt(c.zone, utc), c.zoneTime) << c.what;
  }
}

TEST(ToLocalReading, GivesTheDayOfTheWeek) {
  // 13:00 UTC plus eleven hours is midnight, so the weekday has to be that of the local date, not
  // of the UTC date, a Tuesday.
  EXPECT_EQ(ToLocalReading(EasternAustralia(), ToClockMoment(Reading(2024, 12, 31, 13))).wDayOfWeek, 3)
      << "2025-01-01 is a Wednesday";
}

struct ZoneValidityCase {
  const char* what;
  TIME_ZONE_INFORMATION zone;
  bool valid;
};

TEST(IsValidTimeZone, AcceptsWhatAYearlyRuleCanCarry) {
  TIME_ZONE_INFORMATION oneTimeDate = CentralEurope();
  oneTimeDate.DaylightDate.wYear = 2024;
  // A zone may have both dates or neither. With one of them cleared, daylight time would start and
  // never end.
  TIME_ZONE_INFORMATION noStandardDate = CentralEurope();
  noStandardDate.StandardDate = SYSTEMTIME{};
  // The limit of 24:59, or 1499 minutes, applies to the sum of Bias and the bias in force: 1440 is
  // fine alone, but 1440 + 60 = 1500 is refused, in standard as in daylight time. Without dates
  // the other two biases do not count, so even 99999 passes. The entries from "week 0" to "hour
  // 24" overstep one date field each.
  const ZoneValidityCase cases[] = {
      {"central Europe", CentralEurope(), true},
      {"eastern Australia", EasternAustralia(), true},
      {"no daylight dates: the other biases are ignored", Zone(-330, "IST", 99999, "", -99999), true},
      {"24:59 west", Zone(1499, "W"), true},
      {"25:00 west", Zone(1500, "W"), false},
      {"25:00 east", Zone(-1500, "E"), false},
      {"daylight offset beyond 24:59", Zone(1440, "W", 0, "D", 60, YearlyDate(3, 5, 0, 2), YearlyDate(10, 5, 0, 3)),
       false},
      {"standard offset beyond 24:59", Zone(1440, "W", 60, "D", -60, YearlyDate(3, 5, 0, 2), YearlyDate(10, 5, 0, 3)),
       false},
      {"week 0", Zone(0, "A", 0, "B", -60, YearlyDate(3, 0, 0, 2), YearlyDate(10, 5, 0, 3)), false},
      {"week 6", Zone(0, "A", 0, "B", -60, YearlyDate(3, 6, 0, 2), YearlyDate(10, 5, 0, 3)), false},
      {"weekday 7", Zone(0, "A", 0, "B", -60, YearlyDate(3, 5, 7, 2), YearlyDate(10, 5, 0, 3)), false},
      {"month 13", Zone(0, "A", 0, "B", -60, YearlyDate(3, 5, 0, 2), YearlyDate(13, 5, 0, 3)), false},
      {"hour 24", Zone(0, "A", 0, "B", -60, YearlyDate(3, 5, 0, 24), YearlyDate(10, 5, 0, 3)), false},
      {"one-time date", oneTimeDate, false},
      {"daylight date without standard date", noStandardDate, false},
  };
  for (const ZoneValidityCase& c : cases) {
    EXPECT_EQ(IsValidTimeZone(c.zone), c.valid) << c.what;
  }
}

}  // namespace
