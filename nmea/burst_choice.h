// Which of the dated sentences a synchronisation run has found so far sets
// the clock, and how long listening on is worth it.
//
// A sentence dated from the start of its burst is exact but for how late the
// port handed its bytes over and how the receiver's start jitters; a run
// compares the datings of three bursts against the times they name and takes
// their median. Under a symmetric jitter the median is unbiased, and a burst
// that a busy machine handed over late as a whole (which nothing in it
// shows) is outvoted by the two that were not. A calibration measures what a
// synchronisation sets, one run's median at a time, so the two agree.
//
// A sentence timed from its own line end may be late by its place in the
// burst: it is the last resort, taken only when no burst with a silence
// before it came within the listening time.
#pragma once

#include "nmea/sentence_timing.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TimedSentence {
  std::string sentence;  // cut, without its line end
  SentenceTiming timing;
};

// How many bursts' datings a run compares.
constexpr std::size_t kBurstsCompared = 3;
// How long a run listens for a burst with a silence before it, at the least:
// a receiver that sends every 2 s, or drops a second, has sent one by then.
constexpr std::chrono::milliseconds kListeningTime{2500};

// What a run has heard so far.
struct Listening {
  SteadyTime since;  // when the run began listening
  SteadyTime now;
  // How far apart the receiver's epochs lie (BurstDating::Period), where two
  // bursts have named theirs.
  std::optional<std::chrono::milliseconds> period;
  // When the latest burst heard after a silence began: one that began within
  // the listening time is heard out, for its sentence is well dated.
  std::optional<SteadyTime> latestBurstStart;
  // The run can read no more: it takes the best there is, if any.
  bool lastChance = false;
};

struct BurstChoice {
  // The index into the found sentences of the one to set the clock from;
  // none to listen on.
  std::optional<std::size_t> taken;
  // Added to the taken sentence's secondBegan, the datings compared agree on
  // when its epoch began (0 where the taken one is their median).
  std::chrono::nanoseconds agreement{0};
  // How many bursts were compared.
  std::size_t compared = 0;
  // While listening on: the moment by which the run takes what it has,
  // where it knows one. A read should not wait past it.
  std::optional<SteadyTime> decideBy;
};

// `found` in the order they came, each dated as its stream now dates it.
// Bursts that may have begun earlier than dated (bytes that name no epoch
// before them) are compared only where none without that doubt came.
BurstChoice ChooseTimedSentence(const std::vector<TimedSentence>& found, const Listening& listening);
