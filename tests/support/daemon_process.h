// A daemon a test starts beside the program (gpsd, chronyd): its own
// process, in the foreground, its output in a log file, nothing of the
// test's open in it, ended by its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `arguments[0]` (a path, or a name found on PATH) with `arguments`, standard input from /dev/null and
// both outputs appended to `logPath`. Throws std::runtime_error when it
// cannot be started.
pid_t StartDaemon(std::vector<std::string> arguments, const std::string& logPath);

// Whether the daemon has ended (and is reaped).
bool HasEnded(pid_t pid);

// Ends the daemon (SIGTERM, then SIGKILL if it lingers 5 s) and waits for
// it; `pid` becomes -1. Nothing happens for -1.
void StopDaemon(pid_t& pid);
