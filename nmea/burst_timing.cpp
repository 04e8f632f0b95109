#include "nmea/burst_timing.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"

#include <algorithm>
#include <string_view>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How long `bytes` bytes take on the line.
nanoseconds WireTime(std::size_t bytes, nanoseconds byteTime) {
  return byteTime * static_cast<nanoseconds::rep>(bytes);
}

// A UART hands over what its FIFO holds when the line has been quiet this
// many byte times, full or not.
constexpr std::size_t kFifoQuietBytes = 4;

// The time of day a sentence names, where its checksum shows it came whole.
std::optional<milliseconds> EpochNamed(const std::string& sentence) {
  const std::optional<NamedTime> named = NamedTimeOfDay(sentence);
  if (!named || IsChecksumValid(sentence) == 0) return std::nullopt;
  return named->SinceMidnight();
}

bool IsLater(milliseconds a, milliseconds b) { return TimeOfDayDifference(a, b) > nanoseconds::zero(); }

// An AIS unit's report of another vessel ("!AIVDM"), which comes whenever its
// radio hears one: it belongs to no burst of the receiver's.
bool IsOtherVesselsReport(const Frame& frame) {
  return frame.kind == Frame::Kind::Sentence && frame.sentence.size() >= 6 && frame.sentence[0] == '!' &&
         frame.sentence.compare(3, 3, "VDM") == 0;
}

template <typename Items, typename EndOf>
std::size_t IndexHolding(const Items& items, std::size_t offset, EndOf endOf) {
  const auto item = std::upper_bound(items.begin(), items.end(), offset,
                                     [&endOf](std::size_t at, const auto& i) { return at < endOf(i); });
  return static_cast<std::size_t>(item - items.begin());
}

}  // namespace

void AppendRead(ReceivedStream& stream, std::string_view bytes, const std::vector<ArrivedPiece>& pieces) {
  const std::size_t offset = stream.bytes.size();
  stream.bytes.append(bytes);
  for (const ArrivedPiece& piece : pieces) stream.pieces.push_back({offset + piece.end, piece.at});
}

nanoseconds ByteTime(const LineParams& line) {
  // In half bits, for one and a half stop bits.
  long long halfBits = 2 * (1 + line.dataBits.value_or(8));
  if (line.parity.value_or(Parity::None) != Parity::None) halfBits += 2;
  switch (line.stopBits.value_or(StopBits::One)) {
    case StopBits::One: halfBits += 2; break;
    case StopBits::OneAndHalf: halfBits += 3; break;
    case StopBits::Two: halfBits += 4; break;
  }
  const long long baud = line.baudRate.value_or(4800);
  return nanoseconds(halfBits * 500'000'000LL / baud);
}

BurstDating::BurstDating(const ReceivedStream& stream, const std::vector<Frame>& frames, const LinePace& pace)
    : m_byteTime(std::max(pace.byteTime, nanoseconds::zero())), m_pace(pace), m_size(stream.bytes.size()) {
  CutIntoRuns(stream);
  if (m_runs.empty()) return;
  NameRuns(frames);
  JoinRunsIntoBursts();
  MarkWaitedRuns();
}

void BurstDating::CutIntoRuns(const ReceivedStream& stream) {
  std::size_t begin = 0;
  for (const ArrivedPiece& arrived : stream.pieces) {
    const std::size_t end = std::min(arrived.end, stream.bytes.size());
    if (end <= begin) continue;
    std::size_t datedEnd = end;
    if (m_pace.wholeLines && stream.bytes[end - 1] != '\n') {
      // The relay had the whole line before it passed on any of it; where
      // its end has come, the piece bounds that.
      const std::size_t lineEnd = stream.bytes.find('\n', end);
      if (lineEnd != std::string::npos) datedEnd = lineEnd + 1;
    }
    m_pieces.push_back({begin, end, datedEnd, arrived.at});
    begin = end;
  }
  if (m_pieces.empty()) return;

  // Walks back from the end, so that each piece's bound takes in the pieces
  // after it up to the next silence.
  const auto boundsOver = [this](std::size_t first, std::size_t last, std::vector<SteadyTime>& bound) {
    bound.assign(last - first + 1, {});
    for (std::size_t p = last + 1; p-- > first;) {
      const SteadyTime own = m_pieces[p].at - WireTime(m_pieces[p].datedEnd, m_byteTime);
      bound[p - first] = p == last ? own : std::min(own, bound[p - first + 1]);
    }
  };
  const auto fasterThanLine = [this](std::size_t first, std::size_t last) {
    // A span of a few bytes proves nothing: one arrival stamped a moment
    // late shortens it.
    constexpr milliseconds kShortestTellingSpan{10};
    const nanoseconds onTheLine = WireTime(m_pieces[last].datedEnd - m_pieces[first].datedEnd, m_byteTime);
    return onTheLine >= kShortestTellingSpan && (m_pieces[last].at - m_pieces[first].at) * 2 < onTheLine;
  };

  std::optional<SteadyTime> least;
  std::size_t runEnd = m_pieces.size();
  for (std::size_t p = m_pieces.size(); p-- > 0;) {
    const Piece& piece = m_pieces[p];
    const SteadyTime own = piece.at - WireTime(piece.datedEnd, m_byteTime);
    least = least ? std::min(*least, own) : own;
    const bool faster = fasterThanLine(p, runEnd - 1);
    // When its first byte came out; it began a byte time earlier.
    const SteadyTime firstByte = faster ? piece.at : *least + WireTime(piece.begin + 1, m_byteTime);
    const SteadyTime quietSince = p > 0 ? m_pieces[p - 1].at : stream.listeningSince;
    const nanoseconds quiet = firstByte - m_byteTime - quietSince;
    const bool silence = quiet >= kInterBurstSilence;
    if (!silence && p > 0) continue;
    Run run;
    run.firstPiece = p;
    run.lastPiece = runEnd - 1;
    run.afterSilence = silence;
    run.silenceBefore = std::max(quiet, nanoseconds::zero());
    run.fasterThanLine = faster;
    m_runs.push_back(std::move(run));
    least.reset();
    runEnd = p;
  }
  std::reverse(m_runs.begin(), m_runs.end());

  for (Run& run : m_runs) {
    run.ownBegin = m_pieces[run.firstPiece].begin;
    if (m_pace.wholeLines && m_pace.handOverBytes > 1) {
      // The port handed the receiver's bytes to the relay in groups counted
      // from the burst's first byte, and from the first byte after a stall
      // that emptied its FIFO; the last group went when the line fell quiet.
      // A line that came later than the pace allows may follow such a stall,
      // or only have been handed on late (a busy machine), which leaves the
      // groups as they were: each such line is a possible origin of the
      // groups from there on, and a piece is dated by whichever possible
      // grouping puts its bytes earliest on the line, so that neither case
      // dates the burst before it began.
      const std::size_t group = m_pace.handOverBytes;
      std::vector<std::size_t> origins{run.ownBegin};
      std::optional<std::size_t> previousLineEnd;
      SteadyTime previousAt{};
      for (std::size_t p = run.firstPiece; p <= run.lastPiece; ++p) {
        Piece& piece = m_pieces[p];
        // A piece whose line's end has not come bounds its own last byte
        // only.
        const std::size_t lineEnd = piece.datedEnd;
        if (stream.bytes[lineEnd - 1] != '\n') continue;
        if (previousLineEnd && lineEnd > *previousLineEnd) {
          const nanoseconds expected =
              WireTime(lineEnd - *previousLineEnd + group + kFifoQuietBytes, m_byteTime) + milliseconds(2);
          if (piece.at - previousAt > expected) origins.push_back(piece.begin);
        }
        previousLineEnd = lineEnd;
        previousAt = piece.at;
        std::size_t datedEnd = lineEnd + group;
        for (const std::size_t origin : origins) {
          const std::size_t into = lineEnd - origin;
          std::size_t handedOver = (into + group - 1) / group * group;
          // The run's last line went when the line fell quiet, whichever of
          // the pieces the relay's lines came in brings it.
          if (lineEnd >= m_pieces[run.lastPiece].end) handedOver = std::min(handedOver, into + kFifoQuietBytes);
          datedEnd = std::min(datedEnd, origin + handedOver);
        }
        piece.datedEnd = datedEnd;
      }
    }
    boundsOver(run.firstPiece, run.lastPiece, run.bound);
  }
}

void BurstDating::NameRuns(const std::vector<Frame>& frames) {
  const auto frameHolding = [&frames](std::size_t offset) -> const Frame* {
    const std::size_t f = IndexHolding(frames, offset, [](const Frame& frame) { return frame.end; });
    return f < frames.size() && frames[f].begin <= offset ? &frames[f] : nullptr;
  };
  for (Run& run : m_runs) {
    const std::size_t end = m_pieces[run.lastPiece].end;
    std::size_t own = m_pieces[run.firstPiece].begin;
    while (own < end) {
      const Frame* frame = frameHolding(own);
      if (!frame || !IsOtherVesselsReport(*frame)) break;
      own = frame->end;
      // The LF of its CR LF.
      if (own < end && frameHolding(own) == nullptr) ++own;
    }
    run.foreign = own >= end;
    run.ownBegin = std::min(own, end - 1);
  }
  for (const Frame& frame : frames) {
    if (frame.begin >= m_size) break;
    if (frame.kind != Frame::Kind::Sentence) continue;
    if (const std::optional<milliseconds> epoch = EpochNamed(frame.sentence)) {
      m_runs[RunHolding(frame.begin)].named.push_back({frame.begin, *epoch});
    }
  }
}

std::size_t BurstDating::OpenBurst(std::size_t from, std::size_t own) {
  const Run& run = m_runs[own];
  Burst burst;
  burst.begin = m_pieces[m_runs[from].firstPiece].begin;
  burst.end = m_pieces[run.lastPiece].end;
  burst.startSeen = run.afterSilence;
  burst.start = RunStart(run);
  burst.datedByArrival = run.fasterThanLine;
  if (from != own) burst.mayHaveBegunEarlierBy = std::max(burst.start - RunStart(m_runs[from]), nanoseconds::zero());
  m_bursts.push_back(burst);
  return m_bursts.size() - 1;
}

void BurstDating::JoinRunsIntoBursts() {
  // A burst that follows the previous one without a pause names the next
  // epoch.
  std::optional<milliseconds>& period = m_period;
  std::optional<milliseconds> lastFirst;
  for (const Run& run : m_runs) {
    if (run.foreign || run.named.empty()) continue;
    const milliseconds first = run.named.front().epoch;
    if (lastFirst && IsLater(first, *lastFirst)) {
      const auto step = std::chrono::duration_cast<milliseconds>(TimeOfDayDifference(first, *lastFirst));
      period = period ? std::min(*period, step) : step;
    }
    lastFirst = first;
  }
  const auto isNextEpoch = [&period](milliseconds later, milliseconds earlier) {
    const nanoseconds step = TimeOfDayDifference(later, earlier);
    if (step <= nanoseconds::zero()) return false;
    return period ? step == *period : step <= kLongestBurst;
  };

  // Runs that name no epoch, waiting for the next one that does to say which
  // burst they belong to.
  std::vector<std::size_t> pending;
  std::optional<std::size_t> current;  // index into m_bursts of the open burst
  const auto extendTo = [this](std::size_t burst, std::size_t run) {
    m_bursts[burst].end = m_pieces[m_runs[run].lastPiece].end;
  };

  for (std::size_t r = 0; r < m_runs.size(); ++r) {
    const Run& run = m_runs[r];
    if (run.foreign) {
      // Other vessels' reports stay with whatever came before them.
      if (current) {
        extendTo(*current, r);
      } else {
        pending.push_back(r);
      }
      continue;
    }
    if (run.named.empty()) {
      pending.push_back(r);
      continue;
    }
    const std::optional<milliseconds> previous = current ? m_bursts[*current].epoch : std::nullopt;
    const bool namesALaterEpoch =
        previous && std::any_of(run.named.begin(), run.named.end(),
                                [&previous](const NamedSentence& named) { return IsLater(named.epoch, *previous); });
    if (previous == run.named.front().epoch && !namesALaterEpoch) {
      // A pause inside the burst: the sentences on both sides of it name the
      // same epoch. So too a receiver that names its second in each of the
      // bursts it sends in it: the first of them began the second.
      extendTo(*current, r);
      pending.clear();
    } else {
      // The boundary between the two bursts is the longest of the silences
      // before the runs that name nothing and before this one; those after
      // it may be this burst's first bytes.
      std::size_t boundary = pending.size();
      nanoseconds longest = run.silenceBefore;
      for (std::size_t i = pending.size(); i-- > 0;) {
        const Run& quiet = m_runs[pending[i]];
        const nanoseconds before = quiet.afterSilence ? quiet.silenceBefore : nanoseconds::zero();
        if (before > longest) {
          longest = before;
          boundary = i;
        }
      }
      if (boundary > 0) {
        if (!current) current = OpenBurst(pending[0], pending[0]);
        extendTo(*current, pending[boundary - 1]);
      }
      // The burst's own epoch: the first it names that is later than the
      // previous burst's, so that a sentence left over from that epoch (a
      // receiver that sends a stale sentence first) does not date it.
      milliseconds epoch = run.named.front().epoch;
      if (previous) {
        for (const NamedSentence& named : run.named) {
          if (IsLater(named.epoch, *previous)) {
            epoch = named.epoch;
            break;
          }
        }
      }
      current = OpenBurst(boundary < pending.size() ? pending[boundary] : r, r);
      m_bursts[*current].epoch = epoch;
      pending.clear();
    }
    // Within the run: a sentence that names the next epoch begins the next
    // burst, which followed this one without a pause; one that names another
    // time than the burst's own is no sentence of that epoch.
    for (const NamedSentence& named : run.named) {
      Burst& burst = m_bursts[*current];
      if (named.epoch == *burst.epoch) continue;
      if (isNextEpoch(named.epoch, *burst.epoch) && named.begin > burst.begin) {
        burst.end = named.begin;
        Burst next;
        next.begin = named.begin;
        next.end = m_pieces[run.lastPiece].end;
        next.start = ByteCameOut(named.begin) - m_byteTime;
        next.epoch = named.epoch;
        next.datedByArrival = run.fasterThanLine;
        m_bursts.push_back(next);
        current = m_bursts.size() - 1;
      } else {
        burst.epochsDisagree = true;
      }
    }
  }
  // Runs that name nothing after the last that does are its tail; with none
  // that names an epoch, each is a burst of its own.
  for (const std::size_t r : pending) {
    if (current) {
      extendTo(*current, r);
    } else {
      OpenBurst(r, r);
    }
  }
}

void BurstDating::MarkWaitedRuns() {
  // A burst whose sentence names the next epoch (a ZDA a period ahead) is
  // split off within its run: its epoch may lie a period ahead of its start.
  const nanoseconds allowed = std::max<nanoseconds>(kLongestBurst, m_period.value_or(milliseconds(0)));
  std::size_t first = 0;
  while (first < m_bursts.size()) {
    const std::size_t r = RunHolding(m_bursts[first].begin);
    std::size_t end = first;
    const Burst* earliest = nullptr;
    const Burst* latest = nullptr;
    for (; end < m_bursts.size() && RunHolding(m_bursts[end].begin) == r; ++end) {
      if (!m_bursts[end].epoch) continue;
      if (!earliest) earliest = &m_bursts[end];
      latest = &m_bursts[end];
    }
    bool waited = false;
    if (earliest && latest != earliest) {
      const nanoseconds named = TimeOfDayDifference(*latest->epoch, *earliest->epoch);
      const nanoseconds came = latest->start - earliest->start;
      const Run& run = m_runs[r];
      waited = named - came > allowed ||
               (r == 0 && !run.afterSilence && run.fasterThanLine && named > nanoseconds::zero());
    }
    for (std::size_t b = first; b < end; ++b) m_bursts[b].waited = waited;
    first = end;
  }
}

SteadyTime BurstDating::RunStart(const Run& run) const { return ByteCameOut(run.ownBegin) - m_byteTime; }

std::size_t BurstDating::RunHolding(std::size_t offset) const {
  const std::size_t r =
      IndexHolding(m_runs, offset, [this](const Run& run) { return m_pieces[run.lastPiece].end; });
  return std::min(r, m_runs.size() - 1);
}

const Burst* BurstDating::BurstHolding(std::size_t offset) const {
  if (offset >= m_size || m_bursts.empty()) return nullptr;
  const std::size_t b = IndexHolding(m_bursts, offset, [](const Burst& burst) { return burst.end; });
  return b < m_bursts.size() ? &m_bursts[b] : &m_bursts.back();
}

SteadyTime BurstDating::ByteCameOut(std::size_t offset) const {
  const std::size_t p =
      std::min(IndexHolding(m_pieces, offset, [](const Piece& piece) { return piece.end; }), m_pieces.size() - 1);
  const Run& run = m_runs[RunHolding(offset)];
  if (run.fasterThanLine) return m_pieces[p].at;
  return run.bound[p - run.firstPiece] + WireTime(offset + 1, m_byteTime);
}

std::vector<nanoseconds> BurstDating::Slack() const {
  std::vector<nanoseconds> slack;
  for (const Run& run : m_runs) {
    // Two pieces fit any pace: it takes three to tell one.
    if (!run.afterSilence || run.lastPiece - run.firstPiece < 2) continue;
    const SteadyTime tightest = run.bound.front();
    bool setter = true;
    for (std::size_t p = run.firstPiece; p <= run.lastPiece; ++p) {
      const SteadyTime own = m_pieces[p].at - WireTime(m_pieces[p].datedEnd, m_byteTime);
      if (own == tightest && setter) {
        setter = false;
        continue;
      }
      slack.push_back(own - tightest);
    }
  }
  return slack;
}
