// A window for the latency harness: it notes when each message that ends a
// run was posted, on the posting thread, before anything else happens to it.
#pragma once

#include "framework/message_target.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

struct TimedMessage {
  UINT message = 0;
  std::chrono::system_clock::time_point posted;
};

class SerialTimedWindow final : public CMessageTarget {
 public:
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The next message not yet taken, or nullopt after the timeout.
  std::optional<TimedMessage> Take(std::chrono::milliseconds timeout);

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::vector<TimedMessage> m_messages;
  std::size_t m_taken = 0;
};
