#include "nmea/sync_stream.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"
#include "nmea/sentence_timing.h"

#include <algorithm>
#include <utility>

namespace {

// A feed's stream that no silence has cut into bursts for this long (a
// receiver whose bursts run into each other, a device that is no receiver)
// is cut at a sentence, and its older half forgotten.
constexpr std::size_t kLongestUncutStream = 65536;

// No buffer between a receiver and its port holds more: bytes that keep
// coming so are the receiver's own, however fast.
constexpr std::size_t kLongestBacklog = 262144;

}  // namespace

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
  seen.waited = 0;
  for (const Frame& frame : m_search.Found()) {
    const SentenceDating sentenceDating = DateSentence(dating, frame);
    if (sentenceDating.waited) {
      ++seen.waited;
      continue;
    }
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
  m_drainingABacklog =
      !dating.Bursts().empty() && dating.Bursts().back().waited && m_stream.bytes.size() < kLongestBacklog;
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

std::vector<FoundBurst> SyncStream::TakeDatedBursts(const LinePace& pace, SyncFailure& seen) {
  const BurstDating dating(m_stream, m_frames, pace);
  const std::vector<Burst>& bursts = dating.Bursts();
  std::vector<FoundBurst> taken;
  const Burst* previousBurst = nullptr;
  for (const Frame& frame : m_search.Found()) {
    if (frame.begin < m_handedUpTo) continue;
    const Burst* burst = dating.BurstHolding(frame.begin);
    // The last burst may still be coming.
    if (burst == nullptr || burst == &bursts.back()) break;
    if (burst == previousBurst) continue;
    previousBurst = burst;
    m_handedUpTo = burst->end;
    const SentenceDating dated = DateSentence(dating, frame);
    if (dated.waited) {
      ++seen.waited;
      continue;
    }
    if (!dated.timing) {
      ++seen.notBurstsOwn;
      continue;
    }
    if (dated.timing->basis != TimingBasis::BurstStart || dated.timing->mayBeLateBy > std::chrono::nanoseconds::zero()) {
      // The burst the feed began listening inside tells nothing.
      if (burst->begin > 0) ++seen.notDatedFromStart;
      continue;
    }
    FoundBurst found;
    found.sentence = frame.sentence;
    found.timing = *dated.timing;
    found.checksumValid = IsChecksumValid(frame.sentence) != 0;
    found.burstsCompared = 1;
    taken.push_back(std::move(found));
  }
  // The burst before the one still coming stays: its end is the silence
  // before the next, and its epoch the one the next follows.
  if (bursts.size() >= 3) {
    Forget(bursts[bursts.size() - 2].begin);
  } else if (m_stream.bytes.size() > kLongestUncutStream) {
    const auto sentence = std::find_if(m_frames.begin(), m_frames.end(), [this](const Frame& frame) {
      return frame.kind == Frame::Kind::Sentence && frame.begin >= m_stream.bytes.size() / 2;
    });
    Forget(sentence != m_frames.end() ? sentence->begin : m_stream.bytes.size() / 2);
  }
  return taken;
}

void SyncStream::Forget(std::size_t count) {
  if (count == 0) return;
  // The silence before the first byte kept is measured from the last piece
  // forgotten.
  auto piece = m_stream.pieces.begin();
  while (piece != m_stream.pieces.end() && piece->end <= count) {
    m_stream.listeningSince = piece->at;
    ++piece;
  }
  m_stream.pieces.erase(m_stream.pieces.begin(), piece);
  for (ArrivedPiece& kept : m_stream.pieces) kept.end -= count;
  m_stream.bytes.erase(0, count);
  std::erase_if(m_frames, [count](const Frame& frame) { return frame.begin < count; });
  for (Frame& frame : m_frames) {
    frame.begin -= count;
    frame.end -= count;
  }
  m_search.Forget(count);
  m_framer.Forget(count);
  m_handedUpTo = m_handedUpTo > count ? m_handedUpTo - count : 0;
}
