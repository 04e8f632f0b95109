// The moments the operating system lets its clock be set to. A reading that
// passes the field checks (system_time_validation.h) may still lie outside
// them; the simulated clock keeps to the same range, so that a dry run
// refuses what the real clock would.
#pragma once

#include "platform/system_time_conversion.h"

struct SettableClockRange {
  ClockMoment earliest;
  ClockMoment latest;  // the last millisecond that can be set
};

SettableClockRange SystemSettableClockRange();
