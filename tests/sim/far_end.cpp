/*
 * Reads a device on a recorder thread and hands its bytes to the test as timed lines. Record
 * appends to m_bytes under m_mutex and signals m_arrived; ReadLine takes bytes from the front,
 * while the two waiting methods only look.
 */
#include "tests/sim/far_end.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

using namespace std::chrono;

FarEnd::FarEnd(const std::string& devicePath) : m_fd(open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
  if (m_fd < 0) throw std::runtime_error("cannot open " + devicePath);
  m_recorder = std::jthread([this](const std::stop_token& stop) { Record(stop); });
}

FarEnd::~FarEnd() {
  // The recorder must have ended before the descriptor is closed, or it could poll a closed or
  // reused number. Its 10 ms poll timeout bounds the wait.
  m_recorder.request_stop();
  m_recorder.join();
  close(m_fd);
}

void FarEnd::Record(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    pollfd device{.fd = m_fd, .events = POLLIN, .revents = 0};
    if (poll(&device, 1, 10) <= 0) continue;
    char buffer[4096];
    // All bytes of one read share one arrival time. A hang-up counts as a read of 0; errors other
    // than EIO, such as EAGAIN, go back to poll.
    const ssize_t got = (device.revents & POLLHUP) ? 0 : read(m_fd, buffer, sizeof buffer);
    const system_clock::time_point arrival = system_clock::now();
    if (got < 0 && errno != EIO) continue;
    {
      const std::lock_guard lock(m_mutex);
      if (got <= 0) m_hungUp = true;
      for (ssize_t i = 0; i < got; ++i) m_bytes.push_back({buffer[i], arrival});
    }
    m_arrived.notify_all();
    if (got <= 0) return;
  }
}

ReceivedLine FarEnd::ReadLine(milliseconds timeout) {
  const auto deadline = steady_clock::now() + timeout;
  std::unique_lock lock(m_mutex);
  ReceivedLine line;
  while (line.text.empty() || line.text.back() != '\n') {
    // The deadline covers the whole line, not each byte. Bytes recorded before a hang-up are still
    // handed out first.
    if (!m_arrived.wait_until(lock, deadline, [this] { return !m_bytes.empty() || m_hungUp; }) || m_bytes.empty()) {
      break;
    }
    const Byte byte = m_bytes.front();
    m_bytes.pop_front();
    if (line.text.empty()) line.firstByte = byte.arrival;
    line.lastByte = byte.arrival;
    line.arrivals.push_back(byte.arrival);
    line.text += byte.value;
  }
  return line;
}

std::vector<ReceivedLine> FarEnd::ReadLines(int count) {
  std::vector<ReceivedLine> lines;
  for (int i = 0; i < count; ++i) lines.push_back(ReadLine());
  return lines;
}

bool FarEnd::WaitForBytes(std::size_t count, milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_arrived.wait_for(lock, timeout, [this, count] { return m_bytes.size() >= count; });
}

bool FarEnd::WaitForHangUp(milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_arrived.wait_for(lock, timeout, [this] { return m_hungUp; });
}
