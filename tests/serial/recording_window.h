// A window for the serial link's tests: it records the messages posted to it,
// from whichever thread, and lets the test wait for the next one.
#pragma once

#include "framework/message_target.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

class RecordingWindow final : public CMessageTarget {
 public:
  // Records the message; a message with parameters other than 0 fails the
  // test, as the link posts none.
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The next message not yet waited for, or nullopt when none comes within
  // the timeout.
  std::optional<UINT> WaitForMessage(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Every message posted so far but the progress a run posts on its way
  // (WM_PORT_PROGRESS), which is counted apart.
  std::vector<UINT> Messages();
  int ProgressPosts();

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::vector<UINT> m_messages;
  std::size_t m_waitedFor = 0;
  int m_progressPosts = 0;
};
