/*
 * Accepts a zone record when the offsets it can bring into force and the dates it uses are in
 * range; the names are not examined. Without daylight time only Bias counts, whatever the other
 * biases and dates hold.
 */
#include "platform/time_zone_validation.h"

#include "platform/time_zone_rule.h"

#include <cstdint>

namespace {

bool IsCarriedOffset(std::int64_t minutes) {
  // The limit is 1499 minutes and is itself allowed, so -1499 passes and -1500 does not.
  return minutes >= -kMaxZoneOffsetMinutes && minutes <= kMaxZoneOffsetMinutes;
}

bool IsYearlyDate(const SYSTEMTIME& date) {
  return date.wYear == 0 && date.wMonth >= 1 && date.wMonth <= 12 && date.wDay >= 1 && date.wDay <= 5 &&
         date.wDayOfWeek <= 6 && date.wHour < 24 && date.wMinute < 60 && date.wSecond < 60 &&
         date.wMilliseconds < 1000;
}

}  // namespace

bool IsValidTimeZone(const TIME_ZONE_INFORMATION& zone) {
  if (!HasDaylightTime(zone)) return IsCarriedOffset(zone.Bias);
  // Widened before adding, so extreme biases give a large sum that is refused instead of
  // overflowing.
  return IsCarriedOffset(std::int64_t{zone.Bias} + zone.StandardBias) &&
         IsCarriedOffset(std::int64_t{zone.Bias} + zone.DaylightBias) && IsYearlyDate(zone.DaylightDate) &&
         IsYearlyDate(zone.StandardDate);
}
