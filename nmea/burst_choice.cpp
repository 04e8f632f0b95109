#include "nmea/burst_choice.h"

#include "nmea/named_time_of_day.h"

namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How much later than `first` the burst of `later` began against the second
// it names: negative when `later` is the less delayed of the two.
nanoseconds DelayAgainst(const TimedSentence& first, const TimedSentence& later) {
  const milliseconds named =
      NamedTimeOfDay(later.sentence)->SinceMidnight() - NamedTimeOfDay(first.sentence)->SinceMidnight();
  // A day boundary between the two: they are seconds apart, never half a day.
  const milliseconds day = days(1);
  const milliseconds apart = named > day / 2 ? named - day : named < -day / 2 ? named + day : named;
  return (later.timing.secondBegan - first.timing.secondBegan) - apart;
}

}  // namespace

BurstChoice ChooseTimedSentence(const std::vector<TimedSentence>& found, const Listening& listening) {
  std::vector<std::size_t> wellDated;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].timing.basis == TimingBasis::BurstStart && NamedTimeOfDay(found[i].sentence)) wellDated.push_back(i);
  }
  if (!wellDated.empty()) {
    const TimedSentence& first = found[wellDated.front()];
    // Nothing in one burst shows that the port, its driver or the reader
    // handed all its bytes over late (a busy machine): the next bursts of a
    // receiver that sends on are compared with it.
    const bool compared = wellDated.size() >= kBurstsCompared || !listening.stillSending ||
                          listening.now + listening.nextReadTakes - first.timing.secondBegan > kComparingTime;
    if (!compared && !listening.lastChance) return {};
    std::size_t best = wellDated.front();
    for (std::size_t n = 1; n < wellDated.size() && n < kBurstsCompared; ++n) {
      if (DelayAgainst(found[best], found[wellDated[n]]) < nanoseconds::zero()) best = wellDated[n];
    }
    return {best};
  }
  if (found.empty()) return {};
  if (!listening.lastChance) {
    if (listening.now - listening.since < kListeningTime) return {};
    // A burst that began after a silence within the listening time (that of
    // a receiver that sends every 2 s, say) is heard out, up to a burst's
    // length: its time sentence may come late in it.
    const std::optional<SteadyTime>& burst = listening.latestBurstStart;
    if (burst && *burst - listening.since < kListeningTime && listening.now - *burst < kLongestBurst) return {};
  }
  return {0};
}
