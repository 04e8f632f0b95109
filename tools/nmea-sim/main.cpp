// nmea-sim: a simulated GPS receiver on a pseudo-terminal, for trying the
// program without a receiver. See UsageText() for the options.
#include "tools/nmea-sim/command_line.h"
#include "sim/simulator.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// The sentence without its CR LF; other control bytes (the NUL fault) made
// visible as \xHH.
std::string EchoText(const std::string& piece) {
  const std::size_t end = piece.size() >= 2 && piece.ends_with("\r\n") ? piece.size() - 2 : piece.size();
  std::string text;
  for (std::size_t i = 0; i < end; ++i) {
    const auto byte = static_cast<unsigned char>(piece[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      text += piece[i];
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  nmeasim::CommandLine commandLine;
  try {
    commandLine = nmeasim::ParseCommandLine({argv + 1, argv + argc});
  } catch (const std::invalid_argument& error) {
    std::cerr << "nmea-sim: " << error.what() << "\n\n" << nmeasim::UsageText();
    return 2;
  }
  if (commandLine.help) {
    std::cout << nmeasim::UsageText();
    return 0;
  }
  if (commandLine.echo) {
    commandLine.simulator.observer = [](const std::string& piece, std::chrono::system_clock::time_point) {
      std::cout << EchoText(piece) << std::endl;
    };
  }

  // Blocked before the writer thread exists, so that the signals reach only
  // the wait below and end the run in order.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  try {
    nmeasim::Simulator simulator(commandLine.simulator);
    std::cout << simulator.DevicePath() << std::endl;
    simulator.Start();
    if (commandLine.durationSeconds > 0) {
      const timespec duration{.tv_sec = commandLine.durationSeconds, .tv_nsec = 0};
      sigtimedwait(&endSignals, nullptr, &duration);
    } else {
      int signal = 0;
      sigwait(&endSignals, &signal);
    }
    simulator.Stop();
  } catch (const std::exception& error) {
    std::cerr << "nmea-sim: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
