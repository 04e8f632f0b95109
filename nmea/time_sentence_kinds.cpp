/*
 * Tells an RMC layout from a ZDA by letters four to six of the address; the stricter lookup first
 * demands a listed kind, then defers to the type check.
 */
#include "nmea/time_sentence_kinds.h"

#include "nmea/ascii_upper.h"

#include <algorithm>
#include <string>

TimeSentenceLayout LayoutOfTimeSentence(std::string_view sentence) {
  const std::string kind = ToUpperAscii(std::string(sentence.substr(0, 6)));
  if (std::find(kTimeSentenceKinds.begin(), kTimeSentenceKinds.end(), kind) == kTimeSentenceKinds.end()) {
    return TimeSentenceLayout::kNone;
  }
  return LayoutOfSentenceType(sentence);
}

TimeSentenceLayout LayoutOfSentenceType(std::string_view sentence) {
  // Shorter text must leave here, since substr(3, 3) throws below three characters.
  if (sentence.size() < 6 || sentence[0] != '$') return TimeSentenceLayout::kNone;
  const std::string type = ToUpperAscii(std::string(sentence.substr(3, 3)));
  if (type == "ZDA") return TimeSentenceLayout::kZda;
  if (type == "RMC") return TimeSentenceLayout::kRmc;
  return TimeSentenceLayout::kNone;
}
