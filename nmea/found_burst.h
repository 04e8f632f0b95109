// What a synchronisation read found: the one value the serial link hands up
// to the place that acts on it (the clock setter, a time service's feed, a
// calibration), as a time service's reference-clock driver hands up a
// sample. Whoever takes it reads nothing else of the link's.
#pragma once

#include "nmea/sentence_timing.h"

#include <cstddef>
#include <string>

struct FoundBurst {
  // The sentence, cut, without its line end.
  std::string sentence;
  // When the epoch it names began, as the bursts compared agree, and how
  // far that may be trusted.
  SentenceTiming timing;
  // IsChecksumValid's verdict on the sentence.
  bool checksumValid = false;
  // How many bursts' datings were compared to date it.
  std::size_t burstsCompared = 0;
};
