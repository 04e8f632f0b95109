// Sending bytes at a serial line's pace.
#pragma once

#include "tools/nmea-sim/pseudo_terminal.h"
#include "tools/nmea-sim/sim_options.h"

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

namespace nmeasim {

class PacedWriter {
 public:
  // Ten bit times a byte: start bit, eight data bits, stop bit.
  PacedWriter(PseudoTerminal& terminal, int baud, WriteObserver observer);

  // Sends the pieces back to back as a UART would: byte i (counted over all
  // pieces) is handed over when its last bit would have left the line, at
  // start + (i + 1) byte times, plus the pause for every byte after the
  // first. The deadlines are absolute, so the pace does not drift however
  // late the thread wakes. Tells the observer of each piece after its last
  // byte. Returns false when the stop was requested before the end.
  bool Send(const std::vector<std::string>& pieces, std::chrono::steady_clock::time_point start,
            std::chrono::milliseconds pauseAfterFirstByte, std::stop_token stop);

 private:
  PseudoTerminal& m_terminal;
  long long m_baud;
  WriteObserver m_observer;
};

}  // namespace nmeasim
