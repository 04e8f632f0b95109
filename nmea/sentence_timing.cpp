#include "nmea/sentence_timing.h"

#include "nmea/named_time_of_day.h"

#include <algorithm>

SentenceDating DateSentence(const BurstDating& dating, const Frame& sentence) {
  SentenceDating dated;
  const Burst* burst = dating.BurstHolding(sentence.begin);
  if (!burst) return dated;
  if (burst->waited) {
    dated.waited = true;
    return dated;
  }
  const std::optional<NamedTime> named = NamedTimeOfDay(sentence.sentence);
  if (burst->epoch && named && named->SinceMidnight() != *burst->epoch) {
    dated.burstsEpoch = burst->epoch;
    return dated;
  }
  SentenceTiming timing;
  timing.timeSentencesDisagree = burst->epochsDisagree;
  if (!dating.DatesBack()) {
    // Without the line's pace nothing can be dated back: the piece that
    // brought the line end is all there is.
    timing.secondBegan = dating.ByteCameOut(sentence.end - 1);
    timing.mayBeLateBy = kLongestBurst;
  } else if (burst->startSeen) {
    timing.basis = TimingBasis::BurstStart;
    timing.secondBegan = burst->start;
    timing.mayBeLateBy = burst->mayHaveBegunEarlierBy;
  } else {
    timing.secondBegan = dating.ByteCameOut(sentence.end - 1);
    // The first burst heard may have begun before the run listened.
    timing.mayBeLateBy = burst->begin == 0 ? std::chrono::nanoseconds(kLongestBurst)
                                           : std::min<std::chrono::nanoseconds>(kLongestBurst,
                                                                                 timing.secondBegan - burst->start);
  }
  dated.timing = timing;
  return dated;
}
