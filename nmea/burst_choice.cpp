#include "nmea/burst_choice.h"

#include "nmea/named_time_of_day.h"

#include <algorithm>
#include <numeric>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How much later than `first` the burst of `later` began against the time it
// names: negative when `later` is the less delayed of the two.
nanoseconds DelayAgainst(const TimedSentence& first, const TimedSentence& later) {
  const nanoseconds named =
      TimeOfDayDifference(NamedTimeOfDay(later.sentence)->SinceMidnight(), NamedTimeOfDay(first.sentence)->SinceMidnight());
  return (later.timing.secondBegan - first.timing.secondBegan) - named;
}

// The median of the datings of `pool`'s sentences, and which sentence to take:
// the middle one of an odd count; of two, the later, with their mean.
BurstChoice Agreed(const std::vector<TimedSentence>& found, const std::vector<std::size_t>& pool) {
  BurstChoice choice;
  choice.compared = pool.size();
  std::vector<nanoseconds> delays;
  for (const std::size_t i : pool) delays.push_back(DelayAgainst(found[pool.front()], found[i]));
  if (pool.size() == 2) {
    choice.taken = pool[1];
    choice.agreement = (delays[0] - delays[1]) / 2;
    return choice;
  }
  std::vector<std::size_t> order(pool.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&delays](std::size_t a, std::size_t b) { return delays[a] < delays[b]; });
  choice.taken = pool[order[order.size() / 2]];
  return choice;
}

}  // namespace

BurstChoice ChooseTimedSentence(const std::vector<TimedSentence>& found, const Listening& listening) {
  std::vector<std::size_t> exact;
  std::vector<std::size_t> doubtful;
  std::vector<std::size_t> endTimed;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!NamedTimeOfDay(found[i].sentence)) continue;
    const SentenceTiming& timing = found[i].timing;
    if (timing.basis == TimingBasis::SentenceEnd) {
      endTimed.push_back(i);
    } else {
      (timing.mayBeLateBy > nanoseconds::zero() ? doubtful : exact).push_back(i);
    }
  }
  const milliseconds period = listening.period.value_or(milliseconds(1000));
  std::vector<std::size_t>& pool = exact.empty() ? doubtful : exact;
  if (!pool.empty()) {
    if (pool.size() > kBurstsCompared) pool.resize(kBurstsCompared);
    // The last burst compared begins two epochs after the first, and its
    // sentence may come as late as the end of its epoch.
    const SteadyTime decideBy =
        found[pool.front()].timing.secondBegan + 2 * period + std::min<nanoseconds>(period, kLongestBurst);
    if (pool.size() == kBurstsCompared || listening.lastChance || listening.now >= decideBy) {
      return Agreed(found, pool);
    }
    BurstChoice wait;
    wait.decideBy = decideBy;
    return wait;
  }
  if (endTimed.empty()) return {};
  const SteadyTime listenedEnough = listening.since + std::max<nanoseconds>(kListeningTime, period + kLongestBurst);
  if (!listening.lastChance) {
    // A burst that began after a silence within the listening time (that of
    // a receiver that sends every 2 s, say) is heard out, up to a burst's
    // length: its time sentence may come late in it.
    const std::optional<SteadyTime>& burst = listening.latestBurstStart;
    const bool hearingOut = burst && *burst < listenedEnough && listening.now < *burst + kLongestBurst;
    if (listening.now < listenedEnough || hearingOut) {
      BurstChoice wait;
      wait.decideBy = hearingOut ? *burst + kLongestBurst : listenedEnough;
      return wait;
    }
  }
  // The one that may be least late; of equals, the latest.
  std::size_t best = endTimed.front();
  for (const std::size_t i : endTimed) {
    if (found[i].timing.mayBeLateBy <= found[best].timing.mayBeLateBy) best = i;
  }
  BurstChoice choice;
  choice.taken = best;
  choice.compared = 1;
  return choice;
}
