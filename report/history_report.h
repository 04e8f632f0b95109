// What the program tells of the history of synchronisations: the drift
// figure, the steps over the last day and week, and the whole as text for
// `Zentrik --history`. Times are UTC, as the history keeps them.
#pragma once

#include "sync/drift_estimate.h"
#include "sync/sync_history.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using HistoryTime = std::chrono::sys_time<std::chrono::milliseconds>;

// "+11.6 ppm: the clock gains 1.00 s a day (from 158 synchronizations over
// 6.9 days)", or what the estimate still needs.
std::string DriftText(const std::optional<DriftEstimate>& drift, std::chrono::seconds minimumSpan);

// The steps of the synchronisations that set the clock within `span` before
// `now`, oldest first: where each lies in the span (0 its start, 1 now) and
// the step in ms.
struct PlottedStep {
  double where = 0;
  double stepMs = 0;
};
std::vector<PlottedStep> StepsWithin(const std::vector<SyncRecord>& history, HistoryTime now,
                                     std::chrono::seconds span);

// "Last day: 24 synchronizations, 2 failed. Last week: 160, 5 failed."
std::string HistoryCountsText(const std::vector<SyncRecord>& history, HistoryTime now);

// The plotted steps' range in ms, the same up and down, at least 1 ms:
// the largest step, rounded up to 1, 2 or 5 times a power of ten.
double StepRange(const std::vector<PlottedStep>& steps);

// The history as `Zentrik --history` prints it: where it is, the counts,
// the last synchronisation, the drift, and the steps of the last day by hour
// and of the last week by day.
std::string HistoryText(const std::string& path, const std::vector<SyncRecord>& history, HistoryTime now,
                        std::chrono::seconds minimumSpan);
