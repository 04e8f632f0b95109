// The Win32 calls of the tests' toolkit driver, behind a header free of
// windows.h. Windows appear as void*.
#pragma once

#include <string>

namespace win32 {

// BM_CLICK: the button is pressed and released as by the mouse.
void ClickButton(void* button);
// Queues the key's press and release for `window`, as the keyboard would.
void QueueKey(void* window, unsigned virtualKey);
// Empties the edit, then queues each character of `text` as typed.
void QueueTyping(void* edit, const std::string& text);
void* FocusedWindow();
// Whether the focus is on the window or on a window inside it (a drop-down
// box's text field).
bool HasFocusWithin(void* window);
// The thread's active window.
void* ActiveWindow();

}  // namespace win32
