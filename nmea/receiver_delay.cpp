/*
 * Measures how far a burst's start lies from the time its sentence names, and condenses many such
 * delays into a median and a 5-to-95-percent spread.
 */
#include "nmea/receiver_delay.h"

#include "nmea/named_time_of_day.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono;

std::optional<MillisecondsF> ReceiverDelayOf(const std::string& sentence, const SentenceTiming& timing,
                                             SteadyTime steadyNow, system_clock::time_point systemNow) {
  if (timing.basis != TimingBasis::BurstStart || timing.mayBeLateBy > nanoseconds::zero()) return std::nullopt;
  const std::optional<NamedTime> named = NamedTimeOfDay(sentence);
  if (!named) return std::nullopt;
  // Carries the start from the steady clock to the system clock by its age, so both "now" values
  // must be read together: any gap between them goes into the delay.
  const auto burstStart = systemNow - duration_cast<system_clock::duration>(steadyNow - timing.secondBegan);
  const nanoseconds startOfDay = burstStart - floor<days>(burstStart);
  return MillisecondsF(TimeOfDayDifference(startOfDay, named->SinceMidnight()));
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  // Nearest rank, counted from 1: of ten samples, 0.5 takes the fifth smallest and 0.95 the tenth.
  // At least one sample is required.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

DelayFigures SummariseDelays(std::vector<double> samples) {
  return {Percentile(samples, 0.5), Percentile(samples, 0.95) - Percentile(samples, 0.05), samples.size()};
}

milliseconds AppliedReceiverDelay(int setting) {
  // A setting at or beyond either limit becomes 0, not the nearest limit.
  return milliseconds(setting > -kMaxReceiverDelay && setting < kMaxReceiverDelay ? setting : 0);
}
