// The nmea-sim command's arguments.
#pragma once

#include "sim/sim_options.h"

#include <string>
#include <vector>

namespace nmeasim {

struct CommandLine {
  SimOptions simulator;
  int durationSeconds = 0;  // 0: until SIGINT or SIGTERM
  bool echo = false;        // print each sentence on stdout as it is sent
  bool help = false;
};

// The arguments after the program name. Throws std::invalid_argument naming
// the argument it cannot use.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace nmeasim
