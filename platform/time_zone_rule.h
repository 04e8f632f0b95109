// Which time of a zone is in force at a moment, by the rule Windows applies
// to a TIME_ZONE_INFORMATION (units and signs in system_clock.h).
//
// The transitions are placed in the year of the moment's local standard time;
// when daylight time starts later in the year than it ends (the southern
// hemisphere), it runs over the turn of the year.
#pragma once

#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"

#include <cstdint>

// True when the zone has daylight time at all, that is DaylightDate names a month.
bool HasDaylightTime(const TIME_ZONE_INFORMATION& zone);

// TIME_ZONE_ID_UNKNOWN for a zone without daylight time, otherwise
// TIME_ZONE_ID_STANDARD or TIME_ZONE_ID_DAYLIGHT at the UTC moment. The zone
// must be valid (time_zone_validation.h).
std::uint32_t ZoneTimeAt(const TIME_ZONE_INFORMATION& zone, ClockMoment utc);

// The bias in force at the UTC moment, in minutes (UTC = local + bias).
std::int64_t BiasAt(const TIME_ZONE_INFORMATION& zone, ClockMoment utc);

// The local reading of the UTC moment.
SYSTEMTIME ToLocalReading(const TIME_ZONE_INFORMATION& zone, ClockMoment utc);
