/*
 * Judges a reading in two steps, its fields first and then the operating system's settable range,
 * because the conversion to a moment in between needs valid fields.
 */
#include "platform/system_time_validation.h"

#include "platform/settable_clock_range.h"
#include "platform/system_time_conversion.h"

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsValidSystemTime(const SYSTEMTIME& reading) {
  // wHour and the fields after it are unsigned, so an upper bound alone is enough for them.
  return reading.wYear >= 1601 && reading.wYear <= 30827 && reading.wMonth >= 1 && reading.wMonth <= 12 &&
         reading.wDay >= 1 && reading.wDay <= DaysInMonth(reading.wYear, reading.wMonth) && reading.wHour < 24 &&
         reading.wMinute < 60 && reading.wSecond < 60 && reading.wMilliseconds < 1000;
}

bool IsSettableSystemTime(const SYSTEMTIME& utc) {
  if (!IsValidSystemTime(utc)) return false;
  const SettableClockRange range = SystemSettableClockRange();
  const ClockMoment moment = ToClockMoment(utc);
  // Both ends of the range can be set.
  return moment >= range.earliest && moment <= range.latest;
}
