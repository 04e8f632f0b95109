// How fast this computer's clock drifts, from the history of
// synchronisations (sync_history.h).
//
// Each synchronisation that set the clock stepped it by what it had gained
// or lost since the one before that set it. Summed with the opposite sign,
// the steps trace the offset the clock would have had left alone; its
// least-squares slope over time is the clock's rate, taken over the
// synchronisations of the last week (kDriftWindow). A step that implies
// more than kLargestDrift is no drift (the clock was set by hand or by
// another program, or the computer was off): the estimate starts again
// after it. The estimate needs at least two synchronisations that set the
// clock, spanning at least the interval the caller names.
#pragma once

#include "sync/sync_history.h"

#include <chrono>
#include <optional>
#include <vector>

inline constexpr std::chrono::days kDriftWindow{7};
inline constexpr double kLargestDriftPpm = 500.0;

struct DriftEstimate {
  // Positive: the clock runs fast, gaining this much.
  double ppm = 0;
  double secondsPerDay = 0;
  // The synchronisations it rests on and the time they span.
  int synchronisations = 0;
  std::chrono::seconds span{0};
};

// From `history` (oldest first) as of `now`; none while the history holds
// too little.
std::optional<DriftEstimate> EstimateDrift(const std::vector<SyncRecord>& history, std::chrono::seconds minimumSpan,
                                           std::chrono::sys_time<std::chrono::milliseconds> now);
