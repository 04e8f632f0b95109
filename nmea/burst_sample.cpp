/*
 * Places a steady-clock instant on the system clock by its age, then measures the true time
 * against it.
 */
#include "nmea/burst_sample.h"

using namespace std::chrono;

RefclockSample SampleOfBurst(ClockMoment named, milliseconds receiverDelay, steady_clock::time_point burstStart,
                             steady_clock::time_point steadyNow, system_clock::time_point systemNow) {
  const auto systemAtBurstStart = systemNow - duration_cast<system_clock::duration>(steadyNow - burstStart);
  RefclockSample sample;
  sample.systemTime = round<microseconds>(systemAtBurstStart);
  // Uses the rounded stamp: true time 10.100 s against 10.250 s gives -0.150 s.
  const microseconds offset = named + receiverDelay - sample.systemTime;
  sample.offsetSeconds = duration<double>(offset).count();
  return sample;
}
