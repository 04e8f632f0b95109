/*
 * Passes message codes between threads through a locked queue, oldest first; a post's two
 * parameters are dropped.
 */
#include "serial/message_queue.h"

#include "serial/port_messages.h"

void CMessageQueue::PostMessage(UINT message, WPARAM, LPARAM) {
  {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
  }
  m_posted.notify_one();
}

std::optional<UINT> CMessageQueue::WaitForMessage(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(m_mutex);
  if (!m_posted.wait_until(lock, deadline, [this] { return !m_messages.empty(); })) return std::nullopt;
  const UINT message = m_messages.front();
  m_messages.pop_front();
  return message;
}

std::optional<UINT> CMessageQueue::WaitForRunEnd(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const std::optional<UINT> message = WaitForMessage(deadline);
    // An empty result differs from WM_PORT_PROGRESS too, so a timeout also leaves the loop. The
    // deadline is a fixed point in time, which progress messages passed over do not extend.
    if (message != WM_PORT_PROGRESS) return message;
  }
}
