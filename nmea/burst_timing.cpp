#include "nmea/burst_timing.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  SteadyTime at;  // when it came out of the port
};

// How long `bytes` bytes take on the line.
nanoseconds WireTime(std::size_t bytes, nanoseconds byteTime) {
  return byteTime * static_cast<nanoseconds::rep>(bytes);
}

std::vector<Piece> PiecesOf(const ReceivedStream& stream) {
  std::vector<Piece> pieces;
  std::size_t begin = 0;
  for (const ArrivedPiece& arrived : stream.pieces) {
    const std::size_t end = std::min(arrived.end, stream.bytes.size());
    if (end <= begin) continue;
    pieces.push_back({begin, end, arrived.at});
    begin = end;
  }
  return pieces;
}

// Bytes between two silences: a burst, or the part of one that the run heard.
struct Run {
  std::size_t firstPiece = 0;
  std::size_t lastPiece = 0;
  // A silence came before it; false for the first run when the run began
  // listening inside a burst.
  bool afterSilence = false;
  // Its pieces came faster than the line's settings allow.
  bool fasterThanLine = false;
  // The tightest bound its pieces put on when byte b came out of the port is
  // bound[p] + (b + 1) byte times, for b in piece p: the least over the
  // pieces k from p to the run's end of at_k - end_k byte times.
  std::vector<SteadyTime> bound;
};

// A run of pieces whose bytes after the first piece's came in less than half
// their time on the line. A span of a few bytes proves nothing: one arrival
// stamped a moment late shortens it.
bool CameFasterThanLine(const std::vector<Piece>& pieces, std::size_t first, std::size_t last,
                        nanoseconds byteTime) {
  constexpr milliseconds kShortestTellingSpan{10};
  const nanoseconds onTheLine = WireTime(pieces[last].end - pieces[first].end, byteTime);
  return onTheLine >= kShortestTellingSpan && (pieces[last].at - pieces[first].at) * 2 < onTheLine;
}

// Cuts the stream into runs at its silences, walking back from its end so that
// each piece's bound takes in the pieces after it up to the next silence. A
// silence counts only before a '$': a quiet gap inside a sentence is a pause
// of the receiver.
std::vector<Run> RunsOf(const std::vector<Piece>& pieces, const ReceivedStream& stream, nanoseconds byteTime) {
  std::vector<Run> runs;
  std::vector<SteadyTime> bound(pieces.size());
  std::optional<SteadyTime> least;
  std::size_t runEnd = pieces.size();
  for (std::size_t p = pieces.size(); p-- > 0;) {
    const Piece& piece = pieces[p];
    const SteadyTime own = piece.at - WireTime(piece.end, byteTime);
    least = least ? std::min(*least, own) : own;
    bound[p] = *least;
    const SteadyTime quietSince = p > 0 ? pieces[p - 1].at : stream.listeningSince;
    const bool faster = CameFasterThanLine(pieces, p, runEnd - 1, byteTime);
    // When its first byte came out, started: a byte time earlier.
    const SteadyTime firstByte =
        faster ? piece.at : bound[p] + WireTime(piece.begin + 1, byteTime);
    const bool silence =
        stream.bytes[piece.begin] == '$' && firstByte - byteTime - quietSince >= kInterBurstSilence;
    if (!silence && p > 0) continue;
    Run run{p, runEnd - 1, silence, faster, {}};
    run.bound.assign(bound.begin() + static_cast<std::ptrdiff_t>(p), bound.begin() + static_cast<std::ptrdiff_t>(runEnd));
    runs.push_back(std::move(run));
    least.reset();
    runEnd = p;
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

// When byte `offset` of piece `p` of `run` came out of the port.
SteadyTime ByteCameOut(const Run& run, const std::vector<Piece>& pieces, std::size_t p, std::size_t offset,
                       nanoseconds byteTime) {
  if (run.fasterThanLine) return pieces[p].at;
  return run.bound[p - run.firstPiece] + WireTime(offset + 1, byteTime);
}

// The second of day named by an RMC or ZDA of a time-sentence kind with a
// valid checksum, cut from `sentence` (from its '$', without CR LF).
std::optional<int> SecondNamed(std::string_view sentence) {
  const std::optional<NamedTime> named = NamedTimeOfDay(sentence);
  if (!named || IsChecksumValid(std::string(sentence)) == 0) return std::nullopt;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(named->SinceMidnight()).count());
}

// The seconds named by the complete sentences in bytes [begin, end).
std::vector<int> SecondsNamedIn(std::string_view bytes, std::size_t begin, std::size_t end) {
  std::vector<int> seconds;
  std::size_t at = bytes.find('$', begin);
  while (at < end) {
    const std::size_t cr = bytes.find('\r', at);
    const std::size_t next = bytes.find('$', at + 1);
    if (cr >= end) break;
    if (cr < next) {
      if (const std::optional<int> second = SecondNamed(bytes.substr(at, cr - at))) seconds.push_back(*second);
    }
    at = next;
  }
  return seconds;
}

bool IsSecondBefore(int earlier, int later) { return (later - earlier + 86400) % 86400 == 1; }

bool Names(const std::vector<int>& seconds, int second) {
  return std::find(seconds.begin(), seconds.end(), second) != seconds.end();
}

template <typename Items, typename Offset>
std::size_t IndexHolding(const Items& items, std::size_t offset, Offset endOf) {
  const auto item = std::upper_bound(items.begin(), items.end(), offset,
                                     [&endOf](std::size_t at, const auto& i) { return at < endOf(i); });
  return static_cast<std::size_t>(item - items.begin());
}

}  // namespace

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

std::optional<SteadyTime> LatestBurstStart(const ReceivedStream& stream, nanoseconds byteTime) {
  const std::vector<Piece> pieces = PiecesOf(stream);
  if (pieces.empty() || byteTime <= nanoseconds::zero()) return std::nullopt;
  const std::vector<Run> runs = RunsOf(pieces, stream, byteTime);
  const Run& last = runs.back();
  if (!last.afterSilence) return std::nullopt;
  return ByteCameOut(last, pieces, last.firstPiece, pieces[last.firstPiece].begin, byteTime) - byteTime;
}

SentenceTiming TimeSentence(const ReceivedStream& stream, std::size_t sentenceStart, std::size_t crOffset,
                            nanoseconds byteTime) {
  const std::vector<Piece> pieces = PiecesOf(stream);
  const std::string_view bytes = stream.bytes;
  SentenceTiming timing;
  const std::size_t crPiece = IndexHolding(pieces, crOffset, [](const Piece& p) { return p.end; });
  if (crPiece == pieces.size()) return timing;
  timing.mayBeLateBy = kLongestBurst;
  // Without the line's pace nothing can be dated back.
  if (byteTime <= nanoseconds::zero()) {
    timing.secondBegan = pieces[crPiece].at;
    return timing;
  }
  const std::vector<Run> runs = RunsOf(pieces, stream, byteTime);
  const auto runHolding = [&runs, &pieces](std::size_t offset) {
    return IndexHolding(runs, offset, [&pieces](const Run& r) { return pieces[r.lastPiece].end; });
  };
  const std::size_t crRun = runHolding(crOffset);
  timing.secondBegan = ByteCameOut(runs[crRun], pieces, crPiece, crOffset, byteTime);

  const std::optional<int> own = SecondNamed(bytes.substr(sentenceStart, crOffset - sentenceStart));
  // Walks back over the silences before the sentence until one of them is the
  // one before its burst.
  for (std::size_t r = runHolding(sentenceStart) + 1; r-- > 0;) {
    const Run& run = runs[r];
    if (!run.afterSilence) break;
    const std::size_t runBegin = pieces[run.firstPiece].begin;
    // The silence after which the sentence's second was already named (an
    // RMC or ZDA of that second came before it) is a pause inside the burst,
    // and the start lies further back.
    if (r > 0 && own && Names(SecondsNamedIn(bytes, pieces[runs[r - 1].firstPiece].begin, runBegin), *own)) {
      continue;
    }
    // One after which the previous second was named is the silence before the
    // previous burst, which ran on into this one without a pause.
    const SteadyTime runStart = ByteCameOut(run, pieces, run.firstPiece, runBegin, byteTime) - byteTime;
    for (const int second : SecondsNamedIn(bytes, runBegin, sentenceStart)) {
      if (own && IsSecondBefore(second, *own)) {
        timing.mayBeLateBy = std::min<nanoseconds>(kLongestBurst, timing.secondBegan - runStart);
        return timing;
      }
    }

    timing.basis = TimingBasis::BurstStart;
    // A byte comes out of the port when its stop bit has arrived; the burst
    // began when its start bit did, a byte time earlier.
    timing.secondBegan = runStart;
    timing.mayBeLateBy = nanoseconds::zero();
    // The burst runs to the next silence after the sentence, or as far as the
    // run received.
    const std::size_t burstEnd = crRun + 1 < runs.size() ? pieces[runs[crRun + 1].firstPiece].begin : bytes.size();
    for (const int second : SecondsNamedIn(bytes, runBegin, burstEnd)) {
      if (own && second != *own) timing.timeSentencesDisagree = true;
    }
    return timing;
  }
  return timing;
}
