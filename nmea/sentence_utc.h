// The UTC date and time a found time sentence names, as the clock setter
// reads it (the second it names follows NamedTimeOfDay).
#pragma once

#include "nmea/time_sentence_kinds.h"
#include "platform/system_clock.h"

#include <string>

struct SentenceUtc {
  TimeSentenceLayout layout = TimeSentenceLayout::kNone;
  // The sentence's UTC date and time; for a kind that is no time sentence,
  // the PC's reading unchanged.
  SYSTEMTIME utc{};
  // A ZDA's local zone fields; 0 for any other kind.
  int zoneHours = 0;
  int zoneMinutes = 0;
};

// A ZDA's date, time and zone; an RMC's time with its own date (the two-digit
// year in the century nearest the build's), or, when it has no date, the date
// nearest the PC's UTC reading `pcUtc` (ChooseRmcDate). `pcUtc` must be a
// valid reading. Whether the result is one the clock takes is not judged.
SentenceUtc DecodeSentenceUtc(const std::string& sentence, const SYSTEMTIME& pcUtc);
