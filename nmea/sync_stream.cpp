#include "nmea/sync_stream.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"
#include "nmea/sentence_timing.h"

#include <utility>

SyncStream::SyncStream(std::string kind, std::chrono::sys_days floor, SteadyTime listeningSince)
    : m_search(std::move(kind), floor) {
  m_stream.listeningSince = listeningSince;
}

void SyncStream::Add(std::string_view bytes, const std::vector<ArrivedPiece>& pieces, SyncFailure& seen) {
  AppendRead(m_stream, bytes, pieces);
  m_framer.Add(bytes);
  std::vector<Frame> completed = m_framer.Take();
  m_search.Take(completed, seen);
  m_frames.insert(m_frames.end(), std::make_move_iterator(completed.begin()),
                  std::make_move_iterator(completed.end()));
}

std::optional<FoundBurst> SyncStream::Choose(const LinePace& pace, SteadyTime now, bool lastChance,
                                             SyncFailure& seen) {
  const BurstDating dating(m_stream, m_frames, pace);
  std::vector<TimedSentence> dated;
  const Burst* previousBurst = nullptr;
  seen.notBurstsOwn = 0;
  for (const Frame& frame : m_search.Found()) {
    const SentenceDating sentenceDating = DateSentence(dating, frame);
    if (!sentenceDating.timing) {
      if (seen.notBurstsOwn++ == 0) {
        seen.namedNotOwn = NamedTimeOfDay(frame.sentence)->SinceMidnight();
        seen.burstsOwn = *sentenceDating.burstsEpoch;
      }
      continue;
    }
    // One sentence of each burst: a receiver that names its second in each
    // of several bursts sends as many copies, all of one epoch.
    const Burst* burst = dating.BurstHolding(frame.begin);
    if (burst == previousBurst) continue;
    previousBurst = burst;
    dated.push_back({frame.sentence, *sentenceDating.timing});
  }

  Listening listening;
  listening.since = m_stream.listeningSince;
  listening.now = now;
  listening.period = dating.Period();
  listening.lastChance = lastChance;
  for (const Burst& burst : dating.Bursts()) {
    if (burst.startSeen) listening.latestBurstStart = burst.start;
  }
  const BurstChoice choice = ChooseTimedSentence(dated, listening);
  m_decideBy = choice.decideBy;
  if (!choice.taken) return std::nullopt;
  const TimedSentence& taken = dated[*choice.taken];
  FoundBurst found;
  found.sentence = taken.sentence;
  found.timing = taken.timing;
  found.timing.secondBegan += choice.agreement;
  found.checksumValid = IsChecksumValid(taken.sentence) != 0;
  found.burstsCompared = choice.compared;
  return found;
}
