/*
 * Passes message numbers between threads in posting order, dropping their parameters; the
 * condition variable wakes a taker waiting on an empty queue.
 */
#include "app/message_queue.h"

void CMessageQueue::PostMessage(UINT message, WPARAM, LPARAM) {
  {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
  }
  m_posted.notify_one();
}

UINT CMessageQueue::WaitForMessage() {
  std::unique_lock lock(m_mutex);
  m_posted.wait(lock, [this] { return !m_messages.empty(); });
  const UINT message = m_messages.front();
  m_messages.pop_front();
  return message;
}
