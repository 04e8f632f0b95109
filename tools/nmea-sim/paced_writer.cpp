#include "tools/nmea-sim/paced_writer.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>

namespace nmeasim {

using namespace std::chrono;

namespace {

// false when the stop was requested before the deadline.
bool SleepUntil(const std::stop_token& stop, steady_clock::time_point deadline) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any wakeUp;
  wakeUp.wait_until(lock, stop, deadline, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace

PacedWriter::PacedWriter(PseudoTerminal& terminal, int baud, WriteObserver observer)
    : m_terminal(terminal), m_baud(baud), m_observer(std::move(observer)) {}

bool PacedWriter::Send(const std::vector<std::string>& pieces, steady_clock::time_point start,
                       milliseconds pauseAfterFirstByte, std::stop_token stop) {
  const auto deadlineOf = [&](std::size_t byteIndex) {
    const auto bitTimes = static_cast<long long>(byteIndex + 1) * 10;
    return start + nanoseconds(bitTimes * 1'000'000'000 / m_baud) +
           (byteIndex > 0 ? pauseAfterFirstByte : milliseconds(0));
  };

  std::size_t sent = 0;  // over all pieces
  for (const std::string& piece : pieces) {
    for (std::size_t done = 0; done < piece.size();) {
      if (!SleepUntil(stop, deadlineOf(sent))) return false;
      // Everything already due goes in one write, but never past the end of
      // the piece, so the observer's time is that of the piece's last byte.
      const auto now = steady_clock::now();
      std::size_t count = 1;
      while (done + count < piece.size() && deadlineOf(sent + count) <= now) ++count;
      m_terminal.Write(std::string_view(piece).substr(done, count));
      done += count;
      sent += count;
    }
    if (m_observer && !piece.empty()) m_observer(piece, system_clock::now());
  }
  return true;
}

}  // namespace nmeasim
