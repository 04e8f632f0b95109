#include "bench/serial_timed_window.h"

#include "serial/port_messages.h"

// A run's progress on its way is no message the harness waits for.
void SerialTimedWindow::PostMessage(UINT message, WPARAM, LPARAM) {
  const auto posted = std::chrono::system_clock::now();
  if (message == WM_PORT_PROGRESS) return;
  {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back({message, posted});
  }
  m_posted.notify_all();
}

std::optional<TimedMessage> SerialTimedWindow::Take(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  if (!m_posted.wait_for(lock, timeout, [this] { return m_messages.size() > m_taken; })) return std::nullopt;
  return m_messages[m_taken++];
}
