// A zone record as the POSIX TZ rule that ends a TZif file, and back:
//   CET-1CEST,M3.5.0/2,M10.5.0/3
// The rule's offsets are hours to add to local time to get UTC, the sign of
// Bias; its dates M<month>.<week>.<weekday>/<time> are Windows' yearly dates
// field for field (week 5 is the last), each in the local time in force
// before it.
#pragma once

#include "platform/system_clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rule of a valid record (time_zone_validation.h): the standard offset
// Bias + StandardBias and the daylight offset Bias + DaylightBias with both
// dates, or Bias alone for a zone without daylight time. The transition times
// are written to the second; milliseconds have no place in a rule.
std::string ToTzRule(const TIME_ZONE_INFORMATION& zone);

// The record a rule describes: Bias from the standard offset, StandardBias 0,
// DaylightBias the daylight offset's difference from it. Nullopt when the text
// is no complete rule, has daylight time without dates, dates by the day of
// the year (Jn or n), which a record cannot carry, or offsets beyond
// kMaxZoneOffsetMinutes.
//
// Windows' dates have no hour outside 0 to 23, so a transition time beyond a
// day (such as M3.4.4/26, 02:00 on the day after the fourth Thursday) moves
// the weekday instead and keeps the week: the same day except where the shift
// crosses into another week of the month.
std::optional<TIME_ZONE_INFORMATION> FromTzRule(std::string_view rule);

// The abbreviation a zone name stands for in a rule: the name's letters,
// digits, '+' and '-', or, when fewer than three of those remain, the UTC
// offset in the form the zone database uses for unnamed zones (bias -330
// gives "+0530", bias 300 gives "-05").
std::string ZoneAbbreviation(const char (&name)[kZoneNameSize], std::int64_t biasMinutes);
