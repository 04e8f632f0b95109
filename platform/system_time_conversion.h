// Clock readings as moments on a millisecond time line, and back.
//
// The time line counts from 1970-01-01 00:00:00.000 of the reading's own
// scale: a UTC reading gives a UTC moment, a local reading the same count on
// the local scale. Zone offsets are applied by time_zone_rule.h.
#pragma once

#include "platform/system_clock.h"

#include <chrono>

using ClockMoment = std::chrono::sys_time<std::chrono::milliseconds>;

// The moment a reading names. The reading must be valid (system_time_validation.h).
ClockMoment ToClockMoment(const SYSTEMTIME& reading);

// The reading of a moment, wDayOfWeek included. The moment must lie in the
// years a SYSTEMTIME can hold.
SYSTEMTIME ToSystemTime(ClockMoment moment);
