// Which of the timed sentences a synchronisation run has found so far sets
// the clock, and whether listening on is worth it.
//
// A sentence dated from the start of its burst is exact but for how late the
// port handed its bytes over; across a few bursts the least delayed dating is
// the best (as NTP's clock filter keeps the sample with the least delay). A
// sentence timed from its own end may be late by its place in the burst: it
// is the last resort, taken only when no burst with a pause before it came
// within the listening time.
#pragma once

#include "nmea/burst_timing.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TimedSentence {
  std::string sentence;  // cut, without CR LF
  SentenceTiming timing;
};

// How long a run listens for a burst with a pause before it: a receiver that
// sends every 2 s, or drops a second, has sent one by then.
constexpr std::chrono::milliseconds kListeningTime{2500};
// How many bursts' datings are compared, and how long after the first of
// them began the run waits for the others.
constexpr std::size_t kBurstsCompared = 3;
constexpr std::chrono::milliseconds kComparingTime{2500};

struct BurstChoice {
  // The index into the found sentences of the one to set the clock from;
  // none to listen on.
  std::optional<std::size_t> taken;
};

// What a run has heard so far.
struct Listening {
  SteadyTime since;  // when the run began listening
  SteadyTime now;
  // When the first byte came; none before any has.
  std::optional<SteadyTime> firstHeard;
  // The latest read ended by its byte count, so the receiver is sending on;
  // one that ended by a silence of a second waits no more for the next
  // burst.
  bool stillSending = false;
  // How long the next read will take at the pace bytes have come so far.
  std::chrono::nanoseconds nextReadTakes{0};
  // The run can read no more: takes the best there is, if any.
  bool lastChance = false;
  // When the latest burst heard began, where a silence came before it
  // (LatestBurstStart): one that began within the listening time is heard
  // out, for its sentence is well dated.
  std::optional<SteadyTime> latestBurstStart;
};

// `found` in the order they came. The well-dated sentences of the next
// bursts are waited for only from a receiver that sends on (the last read
// filled its chunk), and only with a read that ends within kComparingTime:
// a receiver that sent one burst and fell quiet would keep the run waiting
// for the read's whole timeout, and a read of sparse short bursts takes
// seconds.
BurstChoice ChooseTimedSentence(const std::vector<TimedSentence>& found, const Listening& listening);
