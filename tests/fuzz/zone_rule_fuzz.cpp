// The zone file's rule text (CET-1CEST,M3.5.0/2,M10.5.0/3) on any text: a
// rule that is read gives a record the system accepts, and the rule written
// from that record reads as the same record.
#include "platform/posix/time_zone_tz_rule.h"
#include "platform/time_zone_validation.h"
#include "tests/fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<TIME_ZONE_INFORMATION> zone =
      FromTzRule(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!zone) return 0;
  FUZZ_CHECK(IsValidTimeZone(*zone));
  const std::optional<TIME_ZONE_INFORMATION> again = FromTzRule(ToTzRule(*zone));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->Bias == zone->Bias && again->StandardBias == zone->StandardBias &&
             again->DaylightBias == zone->DaylightBias);
  FUZZ_CHECK(SameDate(again->StandardDate, zone->StandardDate) && SameDate(again->DaylightDate, zone->DaylightDate));
  return 0;
}
