// The commands that run without a window: one synchronisation, or one
// monitor capture. A signal stops them through InterruptHeadlessCommand
// (waiting_command.h). They go through the serial link, the clock setter and the
// capture analysis that the window uses, and print what the window would
// show, with its labels and its texts, on `out`; what the window would show
// in a message box goes to `err`. Each returns its exit code (exit_codes.h).
//
// The clock is whichever backend is installed: the computer's own, unless a
// demonstration or a dry run has put a stand-in in its place.
#pragma once

#include "app/headless_settings.h"

#include <optional>
#include <ostream>
#include <string>

// How a synchronisation's result is printed: under the window's labels, or
// in one line for a log (the status, and the step the clock was set by).
enum class SyncReport { kFields, kOneLine };

int RunSyncOnce(const HeadlessSettings& settings, std::ostream& out, std::ostream& err,
                SyncReport report = SyncReport::kFields);
int RunReadPort(const HeadlessSettings& settings, std::ostream& out, std::ostream& err);

// When a start on `port` could not have it (`failure`, as the serial link's
// GetPortFailure gives it), says so on `err` as the window's box does, and
// returns true.
bool ReportPortFailure(const std::string& port, const std::optional<std::string>& failure, std::ostream& err);
