/*
 * Feeds sentences to the decoders and compares the whole clock value afterwards, so that a field
 * wrongly written shows as well as one wrongly read. The clock value is filled beforehand with a
 * known reading that differs from the expected result. ZDA brings its own date, while RMC needs
 * two more steps after its time: DecodeRmcDate reads the six-digit date with the century from
 * FullYear, and ChooseRmcDate finds a day from the PC's clock.
 */
#include "nmea/time_decode.h"

#include "platform/system_time_conversion.h"
#include "tests/platform/readings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the caller leaves in the zone fields, so that a field not written shows.
constexpr int kUntouched = 99;

struct ZdaCase {
  std::string sentence;
  std::string expected;  // as Show() gives it
  // Still kUntouched where reading ended before the field, which tells a zone that was not given
  // from a zone of 0.
  int zoneHours;
  int zoneMinutes;
};

TEST(DecodeZda, ReadsDateTimeAndZoneByTheItemRules) {
  const std::string longWord(40, '7');
  // The row with the empty day shows the shift in full: 07 becomes the day, 2007 the month, -05
  // the year, which a 16-bit field holds as 65536 - 5 = 65531, and 00 the zone hours, leaving
  // nothing for the zone minutes.
  const ZdaCase cases[] = {
      {"$GPZDA,201530.50,04,07,2007,-05,00*48", "2007-07-04 20:15:30.500", -5, 0},
      {"$gpzda,201530.50,04,07,2007,-05,00*68", "2007-07-04 20:15:30.500", -5, 0},
      {"$GPZDA,201530,04,07,2007,-05,00*63", "2007-07-04 20:15:30.000", -5, 0},
      {"$GPZDA,201530.5,04,07,2007,-05,00*78", "2007-07-04 20:15:30.500", -5, 0},
      {"$GPZDA,201530.05,04,07,2007,-05,00*48", "2007-07-04 20:15:30.050", -5, 0},
      {"$GPZDA,201530.123,04,07,2007,-05,00*7D", "2007-07-04 20:15:30.123", -5, 0},
      {"$GPZDA,201530.1239,04,07,2007,-05,00*44", "2007-07-04 20:15:30.123", -5, 0},
      // The zone minutes take the sign of the zone hours.
      {"$GPZDA,201530.50,04,07,2007,05,30*66", "2007-07-04 20:15:30.500", 5, 30},
      {"$GPZDA,201530.50,04,07,2007,-05,30*4B", "2007-07-04 20:15:30.500", -5, -30},
      {"$GPZDA,201530.50,04,07,2007,-00,30*4E", "2007-07-04 20:15:30.500", 0, -30},
      {"$GPZDA,201530.50,04,07,2007,,*60", "2007-07-04 20:15:30.500", kUntouched, kUntouched},
      {"$GPZDA,201530.50,04,07,2007,-05,*48", "2007-07-04 20:15:30.500", -5, kUntouched},
      // An empty field takes no place: the month is read as the day, and so on.
      {"$GPZDA,201530.50,,07,2007,-05,00*4C", "65531-2007-07 20:15:30.500", 0, kUntouched},
      // Reading stops at the first item that is not a number.
      {"$GPZDA,201530,xx,07,2007,-05,00*67", "0000-00-00 20:15:30.000", kUntouched, kUntouched},
      {"$GPZDA", "0000-00-00 00:00:00.000", kUntouched, kUntouched},
      // Words far longer than any field overrun nothing.
      {"$GPZDA" + longWord + ",201530,04,07,2007,00,00*00", "2007-07-04 20:15:30.000", 0, 0},
      {"$GPZDA,201530" + longWord + ",04,07,2007,00,00*00", "2007-07-04 20:15:30.000", 0, 0},
  };
  for (const ZdaCase& c : cases) {
    // Date and time are cleared even when nothing can be read, as the row with the bare "$GPZDA"
    // shows: none of this reading survives except the weekday, which DecodeZda leaves alone.
    SYSTEMTIME clockValue = Reading(2024, 1, 2, 3, 4, 5, 6);
    clockValue.wDayOfWeek = 2;
    int zoneHours = kUntouched;
    int zoneMinutes = kUntouched;
    DecodeZda(c.sentence, clockValue, zoneHours, zoneMinutes);
    EXPECT_EQ(Show(clockValue, true), c.expected + " weekday 2") << c.sentence;
    EXPECT_EQ(zoneHours, c.zoneHours) << c.sentence;
    EXPECT_EQ(zoneMinutes, c.zoneMinutes) << c.sentence;
  }
}

struct RmcCase {
  std::string sentence;
  std::string expected;
};

// The time goes to zero when its field is empty or has no comma after it, as in "$GPRMC,123519";
// the old time 04:05:06.007 must not stay, or it would pass for one the receiver sent.
TEST(DecodeRmc, ReadsTheTimeFieldAndLeavesTheDate) {
  const RmcCase cases[] = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", "2001-02-03 12:35:19.000"},
      {"$GPRMC,123519.25,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*43", "2001-02-03 12:35:19.250"},
      {"$GPRMC,123519.1239,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*4D", "2001-02-03 12:35:19.123"},
      {"$GPRMC,235959.999,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*71", "2001-02-03 23:59:59.999"},
      {"$GPRMC,12 35 19,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", "2001-02-03 12:35:19.000"},
      {"$GPRMC,,V,,,,,,,,,,N*53", "2001-02-03 00:00:00.000"},
      {"$GPRMC,123519", "2001-02-03 00:00:00.000"},
      {"$GPRMC", "2001-02-03 00:00:00.000"},
      // A point before the seconds is no fraction.
      {"$GPRMC,1235.19,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*44", "2001-02-03 12:35:00.000"},
      {"$GPRMC,123519" + std::string(40, '7') + ".5,A*00", "2001-02-03 12:35:19.500"},
  };
  for (const RmcCase& c : cases) {
    SYSTEMTIME clockValue = Reading(2001, 2, 3, 4, 5, 6, 7);
    clockValue.wDayOfWeek = 6;
    DecodeRmc(c.sentence, clockValue);
    EXPECT_EQ(Show(clockValue, true), c.expected + " weekday 6") << c.sentence;
  }
}

// The calendar is not consulted here, so 310276 is read as 31 February 2076. A field that is not
// six digits, such as 2303 or one with a letter O in it, gives false and leaves the old date
// whole. The time stays as it was in either case.
TEST(DecodeRmcDate, ReadsSixDigitsWithTheCenturyNearestTheBuild) {
  const struct {
    std::string sentence;
    bool read;
    std::string expected;
  } cases[] = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true, "1994-03-23"},
      {"$GNRMC,135806.000,A,4723.00484,N,00045.88150,E,0.5,120.9,210325,,,A,C*11", true, "2025-03-21"},
      {"$GPRMC,000000,A,,,,,,,310276,,*00", true, "2076-02-31"},
      {"$GPRMC,000000,A,,,,,,,010177*00", true, "1977-01-01"},
      {"$GPRMC,,V,,,,,,,,,,N*53", false, "2001-02-03"},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E*00", false, "2001-02-03"},
      {"$GPRMC,123519,A,,,,,,,2303,,*00", false, "2001-02-03"},
      {"$GPRMC,123519,A,,,,,,,23O394,,*00", false, "2001-02-03"},
  };
  for (const auto& c : cases) {
    SYSTEMTIME clockValue = Reading(2001, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(DecodeRmcDate(c.sentence, 2026, clockValue), c.read) << c.sentence;
    EXPECT_EQ(Show(clockValue), c.expected + " 04:05:06.007") << c.sentence;
  }
}

// The result lies from 49 years before the build year to 50 years after it. Built in 2026, 76 is
// 50 years from both 1976 and 2076 and goes to the later; 77 is 49 years back and 51 ahead, so it
// becomes 1977. The century may differ from the build's own: 5 built in 2099 is 2105.
TEST(FullYear, TakesTheCenturyNearestTheBuildYear) {
  const struct {
    int yy;
    int buildYear;
    int year;
  } cases[] = {{26, 2026, 2026}, {99, 2026, 1999}, {80, 2026, 1980}, {76, 2026, 2076}, {77, 2026, 1977},
               {0, 2026, 2000}, {5, 2099, 2105}, {98, 2101, 2098}};
  for (const auto& c : cases) EXPECT_EQ(FullYear(c.yy, c.buildYear), c.year) << c.yy << " built " << c.buildYear;
}

struct DateCase {
  const char* what;
  SYSTEMTIME pcUtc;
  SYSTEMTIME timeOfDay;  // only the time fields count
  std::string expected;
};

// The way through the clock's moment and back gives the reading the weekday of its date, which the
// row with hour 25 expects to find unchanged.
SYSTEMTIME PcReading(int year, int month, int day, int hour, int minute, int second, int milliseconds = 0) {
  return ToSystemTime(ToClockMoment(Reading(year, month, day, hour, minute, second, milliseconds)));
}

// At 12:00:00.000 a time of 00:00 is 12 hours from both midnights, and the tie goes to the PC's
// date. One millisecond later the next midnight is nearer, 11:59:59.999 ahead, and the date moves
// on to the 16th.
TEST(ChooseRmcDate, PutsTheTimeOnTheDayNearestThePcClock) {
  const DateCase cases[] = {
      {"sent before midnight, read after it", PcReading(2024, 3, 1, 0, 0, 5), Reading(0, 0, 0, 23, 59, 59),
       "2024-02-29 23:59:59.000 weekday 4"},
      {"sent after midnight, read before it", PcReading(2024, 12, 31, 23, 59, 58), Reading(0, 0, 0, 0, 0, 1),
       "2025-01-01 00:00:01.000 weekday 3"},
      {"same day", PcReading(2024, 6, 15, 12, 0, 0), Reading(0, 0, 0, 12, 0, 1), "2024-06-15 12:00:01.000 weekday 6"},
      {"half a day either way keeps the PC's date", PcReading(2024, 6, 15, 12, 0, 0), Reading(0, 0, 0, 0, 0, 0),
       "2024-06-15 00:00:00.000 weekday 6"},
      {"a millisecond past half a day", PcReading(2024, 6, 15, 12, 0, 0, 1), Reading(0, 0, 0, 0, 0, 0),
       "2024-06-16 00:00:00.000 weekday 0"},
      {"a time the clock refuses keeps the PC's date", PcReading(2024, 6, 15, 10, 0, 0), Reading(0, 0, 0, 25, 0, 0),
       "2024-06-15 25:00:00.000 weekday 6"},
  };
  for (const DateCase& c : cases) {
    SYSTEMTIME clockValue = c.pcUtc;
    // ChooseRmcDate expects the sentence's time already in the value, with the PC's date as the
    // starting point; it then moves the date and the weekday together.
    clockValue.wHour = c.timeOfDay.wHour;
    clockValue.wMinute = c.timeOfDay.wMinute;
    clockValue.wSecond = c.timeOfDay.wSecond;
    clockValue.wMilliseconds = c.timeOfDay.wMilliseconds;
    ChooseRmcDate(c.pcUtc, clockValue);
    EXPECT_EQ(Show(clockValue, true), c.expected) << c.what;
  }
}

}  // namespace
