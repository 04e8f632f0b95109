// When the epoch that a sentence names began, as its burst dates it.
//
// A sentence is dated from the start of its burst where a silence before the
// burst showed that start; otherwise (the run began listening inside the
// burst, or the burst followed the previous one without a pause) from its own
// line end, which is later than the epoch's start by up to the burst's wire
// time, never earlier. A sentence that names another time than its burst's
// own (a receiver that repeats the previous second's sentence, or whose ZDA
// runs ahead of its RMC) is no sentence of that burst and is not dated.
//
// Pure: no clock is read here.
#pragma once

#include "nmea/burst_timing.h"
#include "nmea/stream_framer.h"

#include <chrono>
#include <optional>

enum class TimingBasis {
  // The first byte of the sentence's burst, after a silence.
  BurstStart,
  // No silence was seen before the sentence's burst: the line end of the
  // sentence, late by up to the burst's wire time before it.
  SentenceEnd,
};

struct SentenceTiming {
  TimingBasis basis = TimingBasis::SentenceEnd;
  // When the epoch the sentence names began, as the basis dates it: the
  // start bit of the burst's first byte, or when the sentence's line end
  // came down the line. The receiver's own output delay is not taken off.
  SteadyTime secondBegan;
  // How much later than the burst's start `secondBegan` may be: with basis
  // SentenceEnd, the time from the start of what was heard of the burst to
  // the line end, or kLongestBurst where the burst may have begun before
  // the run began listening or the line's pace is unknown; with basis
  // BurstStart, how much earlier bytes that name no epoch before the burst
  // may have begun it (0 where none came).
  std::chrono::nanoseconds mayBeLateBy{0};
  // The burst's sentences name more than one time (a receiver whose ZDA
  // runs ahead of its RMC); this one names the burst's own.
  bool timeSentencesDisagree = false;
  // Where the bytes came through a relay that passes on whole lines (gpsd),
  // how long the receiver's port may hold them before the relay has them (a
  // USB adapter's latency timer), which the relay's lines cannot show. 0
  // where the port hands bytes over at once, or nothing says.
  std::chrono::nanoseconds relayHeldBackUpTo{0};
};

struct SentenceDating {
  // None when the sentence names another time than its burst's own.
  std::optional<SentenceTiming> timing;
  // Then the burst's own epoch, as a time of day; none when its burst's
  // bytes had waited in a buffer before they came, so that when it was sent
  // is not known.
  std::optional<std::chrono::milliseconds> burstsEpoch;
  bool waited = false;
};

// Dates the sentence frame `sentence` (stream_framer.h) of the stream that
// `dating` holds.
SentenceDating DateSentence(const BurstDating& dating, const Frame& sentence);
