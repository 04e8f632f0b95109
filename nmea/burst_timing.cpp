#include "nmea/burst_timing.h"

#include "nmea/sentence.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

using std::chrono::nanoseconds;

struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  SteadyTime at;         // when it came out of the port
  SteadyTime firstByte;  // when its first byte came, dated back by the byte times of the others
};

std::vector<Piece> PiecesOf(const ReceivedStream& stream, nanoseconds byteTime) {
  std::vector<Piece> pieces;
  std::size_t begin = 0;
  for (const ArrivedPiece& arrived : stream.pieces) {
    const std::size_t end = std::min(arrived.end, stream.bytes.size());
    if (end <= begin) continue;
    const auto others = static_cast<long long>(end - begin - 1);
    SteadyTime firstByte = arrived.at - byteTime * others;
    // No byte came before the previous read returned, and no port holds
    // bytes back for long. A piece that says otherwise came over a line
    // faster than its settings (a receiver on USB that ignores the baud rate,
    // a pseudo-terminal), which hands whole bursts over at once: then the
    // piece's arrival is the best date for its first byte.
    const SteadyTime earliest = pieces.empty() ? stream.listeningSince : pieces.back().at;
    if (firstByte < earliest || arrived.at - firstByte > kLongestHandOver) firstByte = arrived.at;
    pieces.push_back({begin, end, arrived.at, firstByte});
    begin = end;
  }
  return pieces;
}

// The hhmmss of an RMC or ZDA sentence of any talker with a valid checksum,
// cut from `sentence` (from its '$', without CR LF); empty for anything else.
std::string_view SecondNamed(std::string_view sentence) {
  if (sentence.size() < 7 || sentence[0] != '$' || sentence[6] != ',') return {};
  const std::string_view kind = sentence.substr(3, 3);
  if (kind != "RMC" && kind != "ZDA") return {};
  if (IsChecksumValid(std::string(sentence)) == 0) return {};
  const std::string_view time = sentence.substr(7, 6);
  if (time.size() < 6 || !std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  return time;
}

// The seconds named by the complete sentences in bytes [begin, end).
std::vector<std::string_view> SecondsNamedIn(std::string_view bytes, std::size_t begin, std::size_t end) {
  std::vector<std::string_view> seconds;
  std::size_t at = bytes.find('$', begin);
  while (at < end) {
    const std::size_t cr = bytes.find('\r', at);
    const std::size_t next = bytes.find('$', at + 1);
    if (cr >= end) break;
    if (cr < next) {
      const std::string_view second = SecondNamed(bytes.substr(at, cr - at));
      if (!second.empty()) seconds.push_back(second);
    }
    at = next;
  }
  return seconds;
}

// hhmmss as seconds of the day.
int SecondOfDay(std::string_view hhmmss) {
  const auto two = [hhmmss](std::size_t at) { return (hhmmss[at] - '0') * 10 + (hhmmss[at + 1] - '0'); };
  return two(0) * 3600 + two(2) * 60 + two(4);
}

bool IsSecondBefore(std::string_view earlier, std::string_view later) {
  return (SecondOfDay(later) - SecondOfDay(earlier) + 86400) % 86400 == 1;
}

std::size_t PieceHolding(const std::vector<Piece>& pieces, std::size_t offset) {
  const auto piece = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                      [](std::size_t at, const Piece& p) { return at < p.end; });
  return static_cast<std::size_t>(piece - pieces.begin());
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

SentenceTiming TimeSentence(const ReceivedStream& stream, std::size_t sentenceStart, std::size_t crOffset,
                            nanoseconds byteTime) {
  const std::vector<Piece> pieces = PiecesOf(stream, byteTime);
  const std::string_view bytes = stream.bytes;
  SentenceTiming timing;
  const std::size_t crPiece = PieceHolding(pieces, crOffset);
  if (crPiece == pieces.size()) return timing;
  const Piece& withCr = pieces[crPiece];
  timing.secondBegan = withCr.at - byteTime * static_cast<long long>(withCr.end - 1 - crOffset);

  const std::string_view own = SecondNamed(bytes.substr(sentenceStart, crOffset - sentenceStart));
  // Walks back over the silences before the sentence until one of them is the
  // one before its burst.
  for (std::size_t p = PieceHolding(pieces, sentenceStart) + 1; p-- > 0;) {
    const SteadyTime quietSince = p > 0 ? pieces[p - 1].at + byteTime : stream.listeningSince;
    const bool silence = pieces[p].firstByte - quietSince >= kInterBurstSilence && bytes[pieces[p].begin] == '$';
    if (!silence) continue;
    // The sentences between this silence and the previous one, if any.
    std::size_t segmentBegin = 0;
    for (std::size_t q = p; q-- > 0;) {
      const SteadyTime before = q > 0 ? pieces[q - 1].at + byteTime : stream.listeningSince;
      if (pieces[q].firstByte - before >= kInterBurstSilence) {
        segmentBegin = pieces[q].begin;
        break;
      }
    }
    const std::vector<std::string_view> earlier = SecondsNamedIn(bytes, segmentBegin, pieces[p].begin);
    const bool pauseInsideBurst =
        !own.empty() && std::find(earlier.begin(), earlier.end(), own) != earlier.end();
    if (pauseInsideBurst) continue;
    // The previous second named after this silence: the silence was before
    // the previous burst, which ran on into this one without a pause.
    for (const std::string_view second : SecondsNamedIn(bytes, pieces[p].begin, sentenceStart)) {
      if (!own.empty() && IsSecondBefore(second, own)) return timing;
    }

    timing.basis = TimingBasis::BurstStart;
    // A byte comes out of the port when its stop bit has arrived; the burst
    // began when its start bit did, a byte time earlier.
    timing.secondBegan = pieces[p].firstByte - byteTime;
    // The burst runs from here to the next silence after the sentence, or as
    // far as the run received.
    std::size_t burstEnd = bytes.size();
    for (std::size_t q = crPiece + 1; q < pieces.size(); ++q) {
      if (pieces[q].firstByte - (pieces[q - 1].at + byteTime) >= kInterBurstSilence) {
        burstEnd = pieces[q].begin;
        break;
      }
    }
    for (const std::string_view second : SecondsNamedIn(bytes, pieces[p].begin, burstEnd)) {
      if (!own.empty() && second != own) timing.timeSentencesDisagree = true;
    }
    return timing;
  }
  return timing;
}
