// Measuring a receiver's output delay (how long after the second its
// sentences name it starts their burst) against a clock known to be right.
#pragma once

#include "nmea/sentence_timing.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using MillisecondsF = std::chrono::duration<double, std::milli>;

// How long after the time that `sentence` names (NamedTimeOfDay) its burst
// began, as `timing` dates it, with `steadyNow` and `systemNow` read together
// and the system clock taken as the truth. Nullopt when the sentence was not
// timed from its burst's start, or its start is in doubt, or it names no
// time. A day boundary between the two does no harm.
std::optional<MillisecondsF> ReceiverDelayOf(const std::string& sentence, const SentenceTiming& timing,
                                             SteadyTime steadyNow, std::chrono::system_clock::time_point systemNow);

struct DelayFigures {
  double median = 0;
  double spread = 0;  // from the 5th to the 95th percentile
  std::size_t count = 0;
};

// Of at least one sample, in milliseconds.
DelayFigures SummariseDelays(std::vector<double> samples);

// The sample at `fraction` (0 to 1) of the sorted samples, by the nearest
// rank; samples must not be empty.
double Percentile(std::vector<double> samples, double fraction);

// A receiver delay of a second or more either way is no output delay but a
// wrong setting: it would move the clock by seconds.
constexpr int kMaxReceiverDelay = 1000;

// The receiver delay setting `setting` (ms) as every synchronisation applies
// it: as it is, or 0 when it is kMaxReceiverDelay or more either way.
std::chrono::milliseconds AppliedReceiverDelay(int setting);
