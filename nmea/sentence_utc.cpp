/*
 * Picks the decoder by the sentence's layout and lets it write over a copy of the PC's reading, so
 * what a decoder leaves alone, such as wDayOfWeek for a ZDA, stays the PC's.
 */
#include "nmea/sentence_utc.h"

#include "nmea/build_date.h"
#include "nmea/time_decode.h"

#include <chrono>

SentenceUtc DecodeSentenceUtc(const std::string& sentence, const SYSTEMTIME& pcUtc) {
  SentenceUtc named;
  named.layout = LayoutOfTimeSentence(sentence);
  named.utc = pcUtc;
  if (named.layout == TimeSentenceLayout::kZda) {
    DecodeZda(sentence, named.utc, named.zoneHours, named.zoneMinutes);
  } else if (named.layout == TimeSentenceLayout::kRmc) {
    DecodeRmc(sentence, named.utc);
    const int buildYear = static_cast<int>(std::chrono::year_month_day{kBuildDate}.year());
    // DecodeRmc has to run first, because ChooseRmcDate weighs the time of day already in
    // named.utc.
    if (!DecodeRmcDate(sentence, buildYear, named.utc)) ChooseRmcDate(pcUtc, named.utc);
  }
  return named;
}
