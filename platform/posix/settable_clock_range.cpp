// Linux refuses (EINVAL, before it asks for the right to set the clock) a
// CLOCK_REALTIME setting with a negative second count, and one at or beyond
// the last second its 64-bit nanosecond clock can hold less 30 years of
// uptime: (2^63 - 1) / 10^9 - 30 * 365 * 86400 = 8277292036 s, that is
// 2232-04-18 23:47:16 UTC. It also refuses a time before the moment of the
// monotonic clock (the time since boot, after 1970), which only a clock set
// back by decades would meet.
#include "platform/settable_clock_range.h"

#include <chrono>

SettableClockRange SystemSettableClockRange() {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  constexpr seconds kSettodMax{9'223'372'036 - 30LL * 365 * 86'400};
  return {ClockMoment{milliseconds{0}}, ClockMoment{kSettodMax - milliseconds{1}}};
}
