// The serial link's owner window for a run without a window: it keeps the
// messages posted to it, from whichever thread, until the program takes them.
#pragma once

#include "framework/message_target.h"

#include <condition_variable>
#include <deque>
#include <mutex>

class CMessageQueue final : public CMessageTarget {
 public:
  void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Takes the oldest message, waiting for one as long as it takes: the link
  // posts one message per run that it starts.
  UINT WaitForMessage();

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::deque<UINT> m_messages;
};
