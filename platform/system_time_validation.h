// Which clock readings the clock accepts: the ranges Windows checks before it
// sets its clock, so that a reading it would refuse is refused everywhere.
#pragma once

#include "platform/system_clock.h"

// True when the year is 1601 to 30827, the month 1 to 12, the day within its
// month (February 29 in leap years only), the hour below 24, the minute and
// second below 60 and the milliseconds below 1000. wDayOfWeek is not examined.
bool IsValidSystemTime(const SYSTEMTIME& reading);

// True when the system's clock can be set to the UTC reading `utc`: a valid
// reading within the range the operating system takes
// (settable_clock_range.h). Both the real clock and the simulated one judge
// a setting by this.
bool IsSettableSystemTime(const SYSTEMTIME& utc);

// Days in the month, leap years counted; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
