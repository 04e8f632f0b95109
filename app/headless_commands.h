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

// How a synchronisation's result is printed: under the window's labels, in
// one line for a log (the status, and the step the clock was set by), or as
// one JSON object for a script.
enum class SyncReport { kFields, kOneLine, kJson };

// How any other command's result is printed: the window's texts, or JSON
// on `out` in their place (`err` keeps its lines).
enum class ResultForm { kText, kJson };

int RunSyncOnce(const HeadlessSettings& settings, std::ostream& out, std::ostream& err,
                SyncReport report = SyncReport::kFields);
int RunReadPort(const HeadlessSettings& settings, std::ostream& out, std::ostream& err,
                ResultForm form = ResultForm::kText);

// When a start on `port` could not have it (`failure`, as the serial link's
// GetPortFailure gives it), says so on `err` as the window's box does, and
// returns true.
bool ReportPortFailure(const std::string& port, const std::optional<std::string>& failure, std::ostream& err);

// The JSON object of `command` ("sync-once") that could not have its port:
// its exit code EXIT_PORT_ERROR, the status "The port ... initiation
// failure!" and the failure.
std::string PortFailureJson(const std::string& command, const std::string& port, const std::string& failure);
