/*
 * Maps a sentence's first six characters to a layout; a kind not named here counts as no time
 * sentence, even if kTimeSentenceKinds lists it.
 */
#include "nmea/time_sentence_kinds.h"

#include "nmea/ascii_upper.h"

#include <string>

TimeSentenceLayout LayoutOfTimeSentence(std::string_view sentence) {
  const std::string kind = ToUpperAscii(std::string(sentence.substr(0, 6)));
  if (kind == "$GPZDA" || kind == "$ZQZDA" || kind == "$GNZDA") return TimeSentenceLayout::kZda;
  if (kind == "$GPRMC" || kind == "$GNRMC") return TimeSentenceLayout::kRmc;
  return TimeSentenceLayout::kNone;
}
