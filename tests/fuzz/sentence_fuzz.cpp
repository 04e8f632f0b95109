// Feeds arbitrary bytes to the framer and the time-sentence search: the
// first byte says how long the kind is and where a read splits the stream,
// the rest is what came from the port. Besides crashes and sanitizer reports
// it checks what every caller relies on: the frames do not depend on where
// the reads split the stream; a sentence frame is the slice of the stream it
// says it is, printable, from its '$' or '!' up to its line end; a sentence
// taken as a true time is one of the kind, and its judge finds no fault with
// it.
#include "nmea/build_date.h"
#include "nmea/sentence.h"
#include "nmea/stream_framer.h"
#include "nmea/time_sentence_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t kindLength = std::min<std::size_t>(data[0] % 8, size - 1);
  const std::string kind(reinterpret_cast<const char*>(data + 1), kindLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + kindLength), size - 1 - kindLength);
  const std::size_t split = text.empty() ? 0 : data[0] % (text.size() + 1);

  const std::vector<Frame> whole = FramesOf(text);
  StreamFramer framer;
  framer.Add(std::string_view(text).substr(0, split));
  std::vector<Frame> frames = framer.Take();
  framer.Add(std::string_view(text).substr(split));
  framer.Finish();
  for (Frame& frame : framer.Take()) frames.push_back(std::move(frame));
  if (frames.size() != whole.size()) std::abort();
  std::size_t previousEnd = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const Frame& frame = frames[f];
    if (frame.begin != whole[f].begin || frame.end != whole[f].end || frame.sentence != whole[f].sentence) std::abort();
    if (frame.begin < previousEnd || frame.end <= frame.begin || frame.end > text.size()) std::abort();
    previousEnd = frame.end;
    if (frame.kind != Frame::Kind::Sentence) continue;
    const char last = text[frame.end - 1];
    const bool isSlice = text.compare(frame.begin, frame.sentence.size(), frame.sentence) == 0;
    const bool printable = std::all_of(frame.sentence.begin(), frame.sentence.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!isSlice || !printable || (last != '\r' && last != '\n') || frame.sentence.size() + 1 != frame.end - frame.begin) {
      std::abort();
    }
    if (frame.sentence[0] != '$' && frame.sentence[0] != '!') std::abort();
  }

  TimeSentenceSearch search(kind, kBuildDate);
  SyncFailure seen;
  search.Take(frames, seen);
  for (const Frame& found : search.Found()) {
    if (!IsOfKind(found.sentence, kind) || JudgeTimeSentence(found.sentence, kBuildDate) != TimeSentenceFault::kNone) {
      std::abort();
    }
  }
  const int valid = IsChecksumValid(text);
  if (valid != 0 && valid != 1) std::abort();
  return 0;
}
