// The requests to end the program that come from outside it: on POSIX the
// signals SIGINT (Ctrl+C), SIGTERM (kill, the session's end) and SIGHUP (the
// terminal closed); on Windows the console's events, Ctrl+C as SIGINT,
// Ctrl+Break as SIGBREAK, and a closed console, the log-off or the shutdown
// as SIGTERM. Without care such a signal ends the process on the spot,
// with the serial port still held and marked exclusive. Watched, it becomes
// a call on a thread of the program's own, which can close the port in order
// and then end the process as the signal would have.
#pragma once

#include <functional>

// From now on each ending signal calls `onSignal` with its number, on a
// watcher thread of its own (never inside a signal handler), one signal at a
// time. A later call puts its `onSignal` in place of the earlier one. Throws
// std::system_error when the watcher cannot be set up.
void WatchTerminationSignals(std::function<void(int signal)> onSignal);

// Ends the process as `signal` would have without being watched: the parent
// sees the same cause and status. Does not return.
[[noreturn]] void EndBySignal(int signal);
