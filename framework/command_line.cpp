/*
 * Keeps the joined command line in a function-local static, so reading it before AfxSetCommandLine
 * gives an empty text.
 */
#include "framework/command_line.h"

namespace {

std::string& CommandLine() {
  static std::string commandLine;
  return commandLine;
}

}  // namespace

std::string GetCommandLineA() { return CommandLine(); }

void AfxSetCommandLine(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) joined += ' ';
    joined += argv[i];
  }
  CommandLine() = joined;
}
