// Where window messages go. A window is reached through its handle, and a
// message posted to it is queued and handled later on the window's own thread,
// in the order posted; posting never waits for the handling.
#pragma once

#include "framework/win_types.h"

class CMessageTarget {
 public:
  virtual ~CMessageTarget() = default;

  // Queues the message for the target's thread. Safe to call from any thread.
  virtual void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

using HWND = CMessageTarget*;

// Posts to `window` when there is one; FALSE for a null handle.
inline BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return FALSE;
  window->PostMessage(message, wParam, lParam);
  return TRUE;
}
