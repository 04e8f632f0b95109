/*
 * Posting threads append under one mutex and the test takes messages in order through a cursor;
 * none is removed, so waiting leaves the full record intact.
 */
#include "tests/serial/recording_window.h"

#include "serial/port_messages.h"

#include <gtest/gtest.h>

void RecordingWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  EXPECT_EQ(wParam, 0u);
  EXPECT_EQ(lParam, 0);
  {
    const std::lock_guard lock(m_mutex);
    if (message == WM_PORT_PROGRESS) {
      // No notify here: waiters look only at m_messages, which progress leaves unchanged.
      ++m_progressPosts;
      return;
    }
    m_messages.push_back(message);
  }
  m_posted.notify_all();
}

std::optional<UINT> RecordingWindow::WaitForMessage(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  // A message posted before the call satisfies this at once; a timeout leaves the cursor where it
  // was.
  if (!m_posted.wait_for(lock, timeout, [this] { return m_messages.size() > m_waitedFor; })) return std::nullopt;
  return m_messages[m_waitedFor++];
}

std::vector<UINT> RecordingWindow::Messages() {
  const std::lock_guard lock(m_mutex);
  return m_messages;
}

int RecordingWindow::ProgressPosts() {
  const std::lock_guard lock(m_mutex);
  return m_progressPosts;
}
