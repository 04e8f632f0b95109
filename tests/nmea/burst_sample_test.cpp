// The sample one dated burst gives chrony: stamped with the system time at
// the burst's start, and the true time then minus that stamp.
#include "nmea/burst_sample.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;

TEST(SampleOfBurst, StampsTheBurstsStartAndAddsUpToTheTrueTime) {
  const ClockMoment named = sys_days{year{2027} / 6 / 6} + 15h + 12min;
  const steady_clock::time_point steadyNow{hours(100)};
  const struct {
    const char* what;
    milliseconds receiverDelay;
    nanoseconds burstAge;       // from the burst's start to steadyNow
    nanoseconds systemAhead;    // the system clock at the burst's start minus the named second
    double offset;
  } cases[] = {
      {"clock right, receiver on time", 0ms, 800ms, 0ns, 0.0},
      {"clock behind", 0ms, 800ms, -250ms, 0.250},
      {"clock ahead", 0ms, 2500ms, 40ms, -0.040},
      {"receiver delay: the burst starts after its second", 120ms, 800ms, 120ms, 0.0},
      {"receiver delay and a slow clock", 120ms, 1ms, 70ms, 0.050},
      {"negative receiver delay", -30ms, 10ms, -30ms, 0.0},
      {"a clock years off (a flat battery)", 0ms, 300ms, -hours(24 * 365 * 3), 94608000.0},
      {"sub-microsecond parts are rounded off the stamp", 0ms, 800ms, 1500ns, -0.000002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const steady_clock::time_point burstStart = steadyNow - c.burstAge;
    const system_clock::time_point systemNow = named + c.systemAhead + c.burstAge;
    const RefclockSample sample = SampleOfBurst(named, c.receiverDelay, burstStart, steadyNow, systemNow);
    EXPECT_EQ(sample.systemTime, round<microseconds>(named + c.systemAhead));
    EXPECT_NEAR(sample.offsetSeconds, c.offset, 1e-9);
    // Stamp and offset together name the true time exactly.
    EXPECT_EQ(sample.systemTime + round<microseconds>(duration<double>(sample.offsetSeconds)),
              named + c.receiverDelay);
  }
}

}  // namespace
