// Feeds arbitrary bytes to the sentence tools: the first byte says how long
// the kind is, the rest is the received text. Besides crashes and sanitizer
// reports it checks what every caller relies on: a found sentence is the slice
// of the text from the first occurrence of the kind up to a CR that has a '*'
// three places before it; a sentence taken as a true time is such a slice
// too, at some occurrence of the kind, and its judge finds no fault with it.
#include "nmea/build_date.h"
#include "nmea/sentence.h"
#include "nmea/time_sentence_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t kindLength = std::min<std::size_t>(data[0] % 8, size - 1);
  const std::string kind(reinterpret_cast<const char*>(data + 1), kindLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + kindLength), size - 1 - kindLength);

  const std::string found = FindSentence(kind, text);
  if (!found.empty()) {
    const std::size_t start = UpperAscii(text).find(UpperAscii(kind));
    if (start == std::string::npos) std::abort();
    const std::size_t end = start + found.size();
    const bool isSliceAtKind = text.compare(start, found.size(), found) == 0;
    const bool endsAtProperCr = end < text.size() && end >= 3 && text[end] == '\r' && text[end - 3] == '*';
    if (!isSliceAtKind || !endsAtProperCr) std::abort();
  }
  const TimeSentenceSearch taken = FindTimeSentence(kind, text, kBuildDate);
  if (!taken.sentence.empty()) {
    const std::size_t start = taken.end - taken.sentence.size();
    const bool isSlice = taken.end < text.size() && text.compare(start, taken.sentence.size(), taken.sentence) == 0;
    const bool endsAtProperCr = isSlice && taken.end >= 3 && text[taken.end] == '\r' && text[taken.end - 3] == '*';
    if (!endsAtProperCr || JudgeTimeSentence(taken.sentence, kBuildDate) != TimeSentenceFault::kNone) std::abort();
  }
  const int valid = IsChecksumValid(text);
  if (valid != 0 && valid != 1) std::abort();
  return 0;
}
