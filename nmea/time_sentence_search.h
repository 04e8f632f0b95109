// How a synchronisation picks its sentence out of a chunk of received text.
#pragma once

#include "nmea/time_validity.h"

#include <chrono>
#include <cstddef>
#include <string>

struct TimeSentenceSearch {
  // The first complete sentence of the kind whose time may reach the clock,
  // cut as FindSentence cuts; empty when the text holds none.
  std::string sentence;
  // The index in the text of the CR that ends it.
  std::size_t end = 0;
  // The strongest reason (StrongerFault) among the sentences of the kind
  // passed over before it, or in the whole text when none was taken; kNone
  // when none was passed over.
  TimeSentenceFault passedOver = TimeSentenceFault::kNone;
  // How many complete sentences of the kind were passed over.
  int passedOverCount = 0;
};

// Tries each complete sentence of `kind` in `text` in turn, as FindSentence
// would cut it from there, and takes the first that JudgeTimeSentence with
// `floor` finds no fault with. The checksum is left to the clock setter, so a
// true time with a wrong checksum is taken.
TimeSentenceSearch FindTimeSentence(const std::string& kind, const std::string& text, std::chrono::sys_days floor);

// Another kind of the same time sentence (time_sentence_kinds.h) that the
// text holds a complete sentence of, such as "$GNRMC" for "$GPRMC": a receiver
// that talks as another talker than the one chosen. Empty when there is none.
std::string TwinKindIn(const std::string& kind, const std::string& text);
