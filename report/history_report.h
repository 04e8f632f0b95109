// What the program tells of the history of synchronisations: the drift
// figure, the steps over the last day and week, and the whole as text for
// `Zentrik --history`. Times are UTC, as the history keeps them.
#pragma once

#include "platform/system_clock.h"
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

// A history file and the lines read from it.
struct HistorySource {
  std::string path;
  std::vector<SyncRecord> records;
};

// The history as `Zentrik --history` prints it: where it is, the counts,
// the last synchronisation, the drift, and the steps of the last day by hour
// and of the last week by day; then, where there is one, the boot task's
// history in a section of its own, whose steps count in the drift too.
std::string HistoryText(const HistorySource& own, const std::optional<HistorySource>& bootTask, HistoryTime now,
                        std::chrono::seconds minimumSpan);

// What a synchronisation's result in the history showed when it was made:
// "Synchronization OK.", "The port COM3 initiation failure!".
std::string HistoryResultStatus(const SyncRecord& record);

// What the status line says after exit 3's text, where this user may not
// set the clock and the boot task does: its last line `last`, made at the
// local time `madeAt`, the date left out on the day `today` (local):
// "The boot task sets the clock: Synchronization OK. 14:02:07, clock set by
// +153 ms."
std::string BootTaskResultText(const SyncRecord& last, const SYSTEMTIME& madeAt, const SYSTEMTIME& today);
