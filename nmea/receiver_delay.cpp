#include "nmea/receiver_delay.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono;

// hhmmss[.fff] of the field after the kind, as a time of day.
std::optional<MillisecondsF> TimeOfDayNamed(const std::string& sentence) {
  const std::size_t comma = sentence.find(',');
  if (comma == std::string::npos || sentence.size() < comma + 7) return std::nullopt;
  const std::string digits = sentence.substr(comma + 1, 6);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto two = [&digits](std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
  double ms = ((two(0) * 60.0 + two(2)) * 60.0 + two(4)) * 1000.0;
  std::size_t at = comma + 7;
  if (at < sentence.size() && sentence[at] == '.') {
    double scale = 100;
    for (++at; at < sentence.size() && sentence[at] >= '0' && sentence[at] <= '9'; ++at, scale /= 10) {
      ms += (sentence[at] - '0') * scale;
    }
  }
  return MillisecondsF(ms);
}

}  // namespace

std::optional<MillisecondsF> ReceiverDelayOf(const std::string& sentence, const SentenceTiming& timing,
                                             SteadyTime steadyNow, system_clock::time_point systemNow) {
  if (timing.basis != TimingBasis::BurstStart) return std::nullopt;
  const std::optional<MillisecondsF> named = TimeOfDayNamed(sentence);
  if (!named) return std::nullopt;
  const auto burstStart = systemNow - duration_cast<system_clock::duration>(steadyNow - timing.secondBegan);
  const MillisecondsF startOfDay = burstStart - floor<days>(burstStart);
  constexpr double kDayMs = 86'400'000.0;
  double delay = std::fmod(startOfDay.count() - named->count(), kDayMs);
  if (delay > kDayMs / 2) delay -= kDayMs;
  if (delay <= -kDayMs / 2) delay += kDayMs;
  return MillisecondsF(delay);
}

double Percentile(std::vector<double> samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

DelayFigures SummariseDelays(std::vector<double> samples) {
  return {Percentile(samples, 0.5), Percentile(samples, 0.95) - Percentile(samples, 0.05), samples.size()};
}

milliseconds AppliedReceiverDelay(int setting) {
  return milliseconds(setting > -kMaxReceiverDelay && setting < kMaxReceiverDelay ? setting : 0);
}
