// The serial link's owner window for a run without a window: it keeps the
// messages posted to it, from whichever thread, until the program takes them.
#pragma once

#include "framework/message_target.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

class CMessageQueue final : public CMessageTarget {
 public:
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Takes the oldest message, waiting for one until `deadline`; nullopt when
  // none came by then.
  std::optional<UINT> WaitForMessage(std::chrono::steady_clock::time_point deadline);
  // Takes the oldest message that ends a run (or asks the command to stop),
  // passing over the progress a run posts on its way; nullopt when none
  // came by `deadline`.
  std::optional<UINT> WaitForRunEnd(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<UINT> m_messages;
};
