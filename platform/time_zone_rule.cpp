/*
 * Decides which bias is in force at a UTC moment by turning the zone's two yearly dates into UTC
 * moments of one year and comparing. ToLocalReading relies on BiasAt and that on ZoneTimeAt, so
 * the local reading and the reported zone state follow from the same decision. A bias is added to
 * go from local time to UTC and subtracted to go back.
 */
#include "platform/time_zone_rule.h"

#include "platform/system_time_validation.h"

#include <chrono>

namespace {

using std::chrono::minutes;

// The local moment at which `date` falls in `year`: the wDay-th weekday of the
// month, where 5 stands for the last one even in a month that has only four.
ClockMoment TransitionInYear(const SYSTEMTIME& date, int year) {
  const std::chrono::sys_days first{std::chrono::year{year} / std::chrono::month{date.wMonth} / 1};
  const int firstWeekday = static_cast<int>(std::chrono::weekday{first}.c_encoding());
  // Finds the first matching weekday, then adds whole weeks; the + 7 keeps the remainder from
  // going negative. For the last Sunday of a 30-day month that begins on a Wednesday: 1 + (0 - 3 +
  // 7) % 7 + 28 = 33, which the loop brings back to 26.
  int day = 1 + (date.wDayOfWeek - firstWeekday + 7) % 7 + 7 * (date.wDay - 1);
  while (day > DaysInMonth(year, date.wMonth)) day -= 7;
  SYSTEMTIME reading = date;
  reading.wYear = static_cast<std::uint16_t>(year);
  reading.wDay = static_cast<std::uint16_t>(day);
  return ToClockMoment(reading);
}

std::int64_t StandardBias(const TIME_ZONE_INFORMATION& zone) {
  return std::int64_t{zone.Bias} + zone.StandardBias;
}

std::int64_t DaylightBias(const TIME_ZONE_INFORMATION& zone) {
  return std::int64_t{zone.Bias} + zone.DaylightBias;
}

}  // namespace

bool HasDaylightTime(const TIME_ZONE_INFORMATION& zone) {
  return zone.DaylightDate.wMonth != 0;
}

std::uint32_t ZoneTimeAt(const TIME_ZONE_INFORMATION& zone, ClockMoment utc) {
  if (!HasDaylightTime(zone)) return TIME_ZONE_ID_UNKNOWN;
  // The local year can differ from the UTC one: with a standard bias of -60, 23:30 UTC on December
  // 31 already belongs to the next year.
  const int year = static_cast<int>(
      std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(utc - minutes{StandardBias(zone)})}.year());
  // Each date is given in the local time in force just before it.
  const ClockMoment daylightStarts = TransitionInYear(zone.DaylightDate, year) + minutes{StandardBias(zone)};
  const ClockMoment standardStarts = TransitionInYear(zone.StandardDate, year) + minutes{DaylightBias(zone)};
  // The start belongs to daylight time, the end to standard time. With a start in October and an
  // end in April the second form applies: January and December are both daylight, July is
  // standard.
  const bool inDaylightTime = daylightStarts < standardStarts ? daylightStarts <= utc && utc < standardStarts
                                                        : utc >= daylightStarts || utc < standardStarts;
  return inDaylightTime ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

std::int64_t BiasAt(const TIME_ZONE_INFORMATION& zone, ClockMoment utc) {
  switch (ZoneTimeAt(zone, utc)) {
    case TIME_ZONE_ID_STANDARD:
      return StandardBias(zone);
    case TIME_ZONE_ID_DAYLIGHT:
      return DaylightBias(zone);
    default:
      return zone.Bias;
  }
}

SYSTEMTIME ToLocalReading(const TIME_ZONE_INFORMATION& zone, ClockMoment utc) {
  return ToSystemTime(utc - minutes{BiasAt(zone, utc)});
}
