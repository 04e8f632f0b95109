#include "nmea/heard_traffic.h"

#include "nmea/sentence.h"

#include <string_view>

namespace {

// The longest sentence looked at: NMEA's 82 characters, with room for the
// makers' longer ones.
constexpr std::size_t kLongestSentence = 120;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool IsSentenceText(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// Each whole sentence of `bytes`: from a '$' to the line's end, of printable
// text ending in '*' and two hexadecimal digits. NMEA ends a line with CR
// LF; a relay or a log that keeps the LF alone is read the same.
template <typename Visit>
void ForEachSentence(const std::string& bytes, Visit visit) {
  std::size_t at = 0;
  while ((at = bytes.find('$', at)) != std::string::npos) {
    const std::size_t lineEnd = bytes.find('\n', at);
    if (lineEnd == std::string::npos) return;
    const std::size_t end = lineEnd > at && bytes[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    const std::string_view sentence = std::string_view(bytes).substr(at, end - at);
    // A '$' inside what looked like a sentence starts the next try.
    const std::size_t next = sentence.find('$', 1);
    if (next != std::string_view::npos) {
      at += next;
      continue;
    }
    const bool framed = sentence.size() >= 10 && sentence.size() <= kLongestSentence && IsSentenceText(sentence) &&
                        sentence[sentence.size() - 3] == '*' && IsHexDigit(sentence[sentence.size() - 2]) &&
                        IsHexDigit(sentence[sentence.size() - 1]);
    if (framed) visit(std::string(sentence));
    at = lineEnd + 1;
  }
}

bool IsTimeKind(std::string_view kind) { return kind.ends_with("RMC") || kind.ends_with("ZDA"); }

// Whether any run between silences came faster than `byteTime` a byte. The
// bytes of a piece may have come any time before it was handed over; those
// after it came no faster than the line's pace. A reader that woke late for
// a run's first piece is on time for the next, so the run is timed from
// its second piece where it has three or more.
bool CameFasterThanLine(const ReceivedStream& stream, std::chrono::nanoseconds byteTime) {
  const auto& pieces = stream.pieces;
  std::size_t first = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool runEnds = i + 1 == pieces.size() || pieces[i + 1].at - pieces[i].at >= kInterBurstSilence;
    if (!runEnds) continue;
    const std::size_t from = i - first >= 2 ? first + 1 : first;
    const auto lineTime = byteTime * static_cast<long long>(pieces[i].end - pieces[from].end);
    if (lineTime >= kPaceSpan && (pieces[i].at - pieces[from].at) * 4 < lineTime * 3) return true;
    first = i + 1;
  }
  return false;
}

}  // namespace

HeardTraffic JudgeHeardTraffic(const ReceivedStream& stream, std::chrono::nanoseconds byteTime) {
  HeardTraffic heard;
  ForEachSentence(stream.bytes, [&](const std::string& sentence) {
    if (IsChecksumValid(sentence) == 0) {
      ++heard.checksumErrors;
      return;
    }
    ++heard.sentences;
    const std::string_view kind = std::string_view(sentence).substr(0, sentence.find(','));
    if (kind.size() < 4 || kind[1] == 'P') return;
    heard.talkers.insert(std::string(kind.substr(1, 2)));
    if (kind.size() == 6 && IsTimeKind(kind)) heard.timeSentences.insert(std::string(kind));
  });
  heard.fasterThanLine = CameFasterThanLine(stream, byteTime);
  return heard;
}
