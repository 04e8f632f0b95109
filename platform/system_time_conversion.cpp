/*
 * Converts between calendar fields and a millisecond count through the chrono calendar, applying
 * no zone in either direction. The weekday is ignored on the way in and computed from the date on
 * the way out.
 */
#include "platform/system_time_conversion.h"

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hh_mm_ss;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year_month_day;

ClockMoment ToClockMoment(const SYSTEMTIME& reading) {
  const year_month_day date{std::chrono::year{reading.wYear}, std::chrono::month{reading.wMonth},
                            std::chrono::day{reading.wDay}};
  // sys_days does not reject a day past the month's end: February 30, 2023 would silently become
  // March 2.
  return sys_days{date} + hours{reading.wHour} + minutes{reading.wMinute} + seconds{reading.wSecond} +
         milliseconds{reading.wMilliseconds};
}

SYSTEMTIME ToSystemTime(ClockMoment moment) {
  // floor goes to the earlier day even before 1970: one millisecond before the epoch gives
  // December 31, 1969 and 23:59:59.999, where truncation toward zero would leave a negative time
  // of day.
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{moment - day};
  SYSTEMTIME reading;
  reading.wYear = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  reading.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
  reading.wDayOfWeek = static_cast<std::uint16_t>(weekday{day}.c_encoding());
  reading.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
  reading.wHour = static_cast<std::uint16_t>(time.hours().count());
  reading.wMinute = static_cast<std::uint16_t>(time.minutes().count());
  reading.wSecond = static_cast<std::uint16_t>(time.seconds().count());
  reading.wMilliseconds = static_cast<std::uint16_t>(time.subseconds().count());
  return reading;
}
