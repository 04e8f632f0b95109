#include "nmea/heard_traffic.h"

#include "nmea/sentence.h"
#include "nmea/stream_framer.h"

#include <string_view>

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Each whole NMEA sentence of `bytes`, as the framer cuts them: from a '$'
// to the line's end, with a '*' and two hexadecimal digits at its end.
template <typename Visit>
void ForEachSentence(const std::string& bytes, Visit visit) {
  for (const Frame& frame : FramesOf(bytes)) {
    const std::string& sentence = frame.sentence;
    const bool framed = frame.kind == Frame::Kind::Sentence && sentence.size() >= 10 && sentence[0] == '$' &&
                        sentence[sentence.size() - 3] == '*' && IsHexDigit(sentence[sentence.size() - 2]) &&
                        IsHexDigit(sentence[sentence.size() - 1]);
    if (framed) visit(sentence);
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
