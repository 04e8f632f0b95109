// Sending bytes at a serial line's pace.
#pragma once

#include "sim/receiver_line.h"
#include "sim/sim_options.h"
#include "sim/stop_signal.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace nmeasim {

class PacedWriter {
 public:
  // Ten bit times a byte: start bit, eight data bits, stop bit. A USB
  // latency timer ticks from the moment of construction.
  PacedWriter(ReceiverLine& line, int baud, Delivery delivery, WriteObserver observer);

  // Sends the pieces back to back as a UART would: byte i (counted over all
  // pieces) arrives when its last bit would have left the line, at start +
  // (i + 1) byte times, plus the pause for every byte after the first
  // `pauseAfterBytes`, and is handed over then, or later as the delivery
  // groups it. The deadlines are absolute, so the pace does not drift however
  // late the thread wakes. Tells the observer of each piece after its last
  // byte. Returns false when the stop was requested before the end.
  bool Send(const std::vector<std::string>& pieces, std::chrono::steady_clock::time_point start,
            std::size_t pauseAfterBytes, std::chrono::milliseconds pause, StopSignal& stop);

  // When the last byte of the latest Send() arrived (before any grouping): a
  // burst that starts earlier would overlap it on the line.
  std::chrono::steady_clock::time_point LineFreeAt() const { return m_lineFreeAt; }

 private:
  std::vector<std::chrono::steady_clock::time_point> HandOverTimes(
      const std::vector<std::chrono::steady_clock::time_point>& arrivals) const;

  ReceiverLine& m_line;
  long long m_baud;
  Delivery m_delivery;
  WriteObserver m_observer;
  std::chrono::steady_clock::time_point m_tickOrigin = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_lineFreeAt{};
};

}  // namespace nmeasim
