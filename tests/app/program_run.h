// Runs the installed-to-be program as a user would from a shell: its own
// process with arguments, standard output and error collected, and the exit
// code. The child inherits the test's environment (private home, settings
// directory and zone file) and cannot set the clock whatever it tries: it
// loses the right to before it starts, and does not start when it cannot.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit by itself in time
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
};

// `whileRunning`, when given, is called with the child's process id once it
// has started, and may signal it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::seconds timeout = std::chrono::seconds(30),
                      const std::function<void(int pid)>& whileRunning = {});
