// Windows sets its clock to any reading SetSystemTime validates: the years
// 1601 to 30827 (system_time_validation.h) bound the range.
#include "platform/settable_clock_range.h"

SettableClockRange SystemSettableClockRange() {
  return {ToClockMoment(SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0}),
          ToClockMoment(SYSTEMTIME{30827, 12, 0, 31, 23, 59, 59, 999})};
}
