/*
 * Checks which readings count as real dates and times: years 1601 to 30827, days that exist in
 * their month, and time fields within their ranges.
 */
#include "platform/system_time_validation.h"

#include "tests/platform/readings.h"

#include <gtest/gtest.h>

namespace {

struct ValidityCase {
  SYSTEMTIME reading;
  bool valid;
};

TEST(IsValidSystemTime, AcceptsExactlyTheRangesTheClockTakes) {
  // The two boundary years are tried to the last millisecond: 1600-12-31 23:59:59.999 is refused,
  // one millisecond later is accepted. 2000 has a February 29 because 400 divides it; 1900,
  // divisible by 100 only, has none.
  const ValidityCase cases[] = {
      {Reading(2024, 7, 4, 20, 15, 30, 500), true},
      {Reading(1601, 1, 1), true},
      {Reading(1600, 12, 31, 23, 59, 59, 999), false},
      {Reading(30827, 12, 31, 23, 59, 59, 999), true},
      {Reading(30828, 1, 1), false},
      {Reading(2024, 0, 1), false},
      {Reading(2024, 13, 1), false},
      {Reading(2024, 1, 0), false},
      {Reading(2024, 1, 31), true},
      {Reading(2024, 4, 31), false},
      {Reading(2024, 2, 29), true},
      {Reading(2023, 2, 29), false},
      {Reading(2000, 2, 29), true},
      {Reading(1900, 2, 29), false},
      {Reading(2024, 2, 30), false},
      {Reading(2024, 1, 1, 24), false},
      {Reading(2024, 1, 1, 23, 60), false},
      {Reading(2024, 1, 1, 23, 59, 60), false},
      {Reading(2024, 1, 1, 23, 59, 59, 1000), false},
  };
  for (const ValidityCase& c : cases) {
    EXPECT_EQ(IsValidSystemTime(c.reading), c.valid) << Show(c.reading);
  }
  SYSTEMTIME anyWeekday = Reading(2024, 7, 4);
  // Weekdays run from 0 to 6, so 9 could not pass if the field were looked at.
  anyWeekday.wDayOfWeek = 9;
  EXPECT_TRUE(IsValidSystemTime(anyWeekday)) << "the day of the week is not examined";
}

}  // namespace
