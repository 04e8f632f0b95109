// Which zone records the system can be given: those whose rule a TZif file's
// footer can carry, so that every backend accepts and refuses the same ones.
#pragma once

#include "platform/system_clock.h"

// The largest offset from UTC, in minutes, that a zone may have at any time:
// a TZ rule writes its offsets as hours up to 24 and minutes up to 59.
constexpr int kMaxZoneOffsetMinutes = 24 * 60 + 59;

// True when every bias in force (Bias alone without daylight time, else
// Bias + StandardBias and Bias + DaylightBias) lies within
// kMaxZoneOffsetMinutes of 0, and, with daylight time, both dates are yearly
// dates (wYear 0) with month 1 to 12, wDay 1 to 5, wDayOfWeek 0 to 6, and a
// time of day below 24:00. One-time dates (wYear set) have no yearly rule to
// carry them and are refused.
bool IsValidTimeZone(const TIME_ZONE_INFORMATION& zone);
