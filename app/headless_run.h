// A command without a window, from start to exit code.
#pragma once

#include "app/command_line_options.h"

// Runs --sync-once or --read-port as `options` ask: loads the stored
// settings, puts the demonstration (--simulate) or a stand-in clock
// (--dry-run) in place for the run, prints the results on standard output
// and what went wrong on standard error, and returns the exit code
// (exit_codes.h). The window's toolkit is not started. A signal that asks
// the program to end (platform/termination_signals.h) stops the read, closes
// the port and ends the process by that signal.
int RunHeadless(const CommandLineOptions& options);
