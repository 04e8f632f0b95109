/*
 * Checks the conversion between a TIME_ZONE_INFORMATION record and a POSIX TZ rule in both
 * directions. ToTzRule writes a record as text; FromTzRule reads text into a record, or gives no
 * value when it refuses. Read records are compared as the text Show makes of them. Biases count
 * minutes west of UTC, so 300 is five hours behind it and is written as 5.
 */
#include "platform/posix/time_zone_tz_rule.h"

#include "tests/platform/readings.h"

#include <gtest/gtest.h>

namespace {

TIME_ZONE_INFORMATION UsEastern() {
  return Zone(300, "EST", 0, "EDT", -60, YearlyDate(3, 2, 0, 2), YearlyDate(11, 1, 0, 2));
}

struct FormatCase {
  TIME_ZONE_INFORMATION zone;
  std::string rule;
};

TEST(ToTzRule, WritesTheOffsetsAndDatesInForce) {
  // Without dates the base bias alone counts: -330 with a standard bias of 30 is still written
  // -5:30. With dates each bias is added to the base, so -60 with 30 and -30 gives -30 and -90,
  // written -0:30 and -1:30. A missing name becomes the offset with its sign turned: 300 gives
  // <-05>.
  const FormatCase cases[] = {
      {CentralEurope(), "CET-1CEST-2,M3.5.0/2,M10.5.0/3"},
      {EasternAustralia(), "AEST-10AEDT-11,M10.1.0/2,M4.1.0/3"},
      {UsEastern(), "EST5EDT4,M3.2.0/2,M11.1.0/2"},
      {Zone(0, "UTC"), "UTC0"},
      {Zone(-330, "", 30, "", -60), "<+0530>-5:30"},
      {Zone(-330, "India Standard Time"), "IndiaStandardTime-5:30"},
      {Zone(120, "-02"), "<-02>2"},
      {Zone(300, "", 0, "", -60, YearlyDate(3, 2, 0, 2, 30), YearlyDate(11, 1, 0, 1, 45)),
       "<-05>5<-04>4,M3.2.0/2:30,M11.1.0/1:45"},
      {Zone(-60, "AAA", 30, "BBB", -30, YearlyDate(3, 5, 0, 2), YearlyDate(10, 5, 0, 3)),
       "AAA-0:30BBB-1:30,M3.5.0/2,M10.5.0/3"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(ToTzRule(c.zone), c.rule) << Show(c.zone);
  }
}

struct ParseCase {
  std::string rule;
  TIME_ZONE_INFORMATION zone;
};

TEST(FromTzRule, ReadsTheZoneDatabaseRules) {
  // What a rule leaves out has a default: daylight time is one hour ahead and a change comes at
  // 2:00. Hour 26 on the fourth Thursday is 2:00 on Friday; hour -1 on the last Sunday is 23:00 on
  // Saturday.
  const ParseCase cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", CentralEurope()},
      {"EST5EDT,M3.2.0,M11.1.0", UsEastern()},
      {"UTC0", Zone(0, "UTC")},
      {"<+0530>-5:30", Zone(-330, "+0530")},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", Zone(-630, "+1030", 0, "+11", -30, YearlyDate(10, 1, 0, 2),
                                                     YearlyDate(4, 1, 0, 2))},
      // Times beyond a day move the weekday.
      {"IST-2IDT,M3.4.4/26,M10.5.0", Zone(-120, "IST", 0, "IDT", -60, YearlyDate(3, 4, 5, 2),
                                          YearlyDate(10, 5, 0, 2))},
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Zone(120, "-02", 0, "-01", -60, YearlyDate(3, 5, 6, 23),
                                               YearlyDate(10, 5, 0, 0))},
      {"EET-2EEST,M3.4.4/50,M10.4.4/50", Zone(-120, "EET", 0, "EEST", -60, YearlyDate(3, 4, 6, 2),
                                              YearlyDate(10, 4, 6, 2))},
  };
  for (const ParseCase& c : cases) {
    const std::optional<TIME_ZONE_INFORMATION> zone = FromTzRule(c.rule);
    ASSERT_TRUE(zone) << c.rule;
    EXPECT_EQ(Show(*zone), Show(c.zone)) << c.rule;
  }
}

TEST(FromTzRule, ReadsBackWhatItWrote) {
  // The text holds the sums of the biases, not their parts, so a record with dates and a standard
  // bias of 30 could not come back as it was.
  for (const TIME_ZONE_INFORMATION& zone : {CentralEurope(), EasternAustralia(), UsEastern()}) {
    const std::optional<TIME_ZONE_INFORMATION> read = FromTzRule(ToTzRule(zone));
    ASSERT_TRUE(read) << ToTzRule(zone);
    EXPECT_EQ(Show(*read), Show(zone));
  }
}

TEST(FromTzRule, RefusesWhatARecordCannotCarry) {
  const char* const rules[] = {
      "",
      "EST",                             // no offset
      "ES5",                             // name too short
      "<EST5",                           // quoted name not closed
      "EST5EDT",                         // daylight time without dates
      "EST5EDT,M3.2.0",                  // one date
      "EST5EDT,J60,J300",                // day of the year, leap days not counted
      "EST5EDT,60,300",                  // day of the year
      "EST5EDT,M13.1.0,M11.1.0",         // month 13
      "EST5EDT,M3.6.0,M11.1.0",          // week 6
      "EST5EDT,M3.2.7,M11.1.0",          // weekday 7
      "EST5EDT,M3.2.0/168,M11.1.0",      // beyond 167 hours
      "EST5EDT,M3.2.0,M11.1.0,M12.1.0",  // text after the rule
      "EST25",                           // beyond 24:59
      "EST5:60",                         // minute 60
  };
  for (const char* rule : rules) {
    EXPECT_FALSE(FromTzRule(rule)) << rule;
  }
}

}  // namespace
