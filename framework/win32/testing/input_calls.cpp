/*
 * Produces button, key and text input for tests and reports the focus and the active window.
 * Clicks and the clearing of an edit are sent and done on return; keys and characters are posted
 * and wait for the message loop.
 */
#include "framework/win32/testing/input_calls.h"

#include <windows.h>

namespace win32 {

void ClickButton(void* button) { SendMessageW(static_cast<HWND>(button), BM_CLICK, 0, 0); }

// The key's scan code and repeat count of 1; the release has the previous
// state and transition bits set.
void QueueKey(void* window, unsigned virtualKey) {
  const auto target = static_cast<HWND>(window);
  const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, virtualKey, scanCode | 1);
  PostMessageW(target, WM_KEYUP, virtualKey, scanCode | static_cast<LPARAM>(0xC0000001));
}

void QueueTyping(void* edit, const std::string& text) {
  const auto target = static_cast<HWND>(edit);
  // 0 to -1 selects the whole text, which WM_CLEAR then deletes before the first posted character
  // arrives.
  SendMessageW(target, EM_SETSEL, 0, -1);
  SendMessageW(target, WM_CLEAR, 0, 0);
  // Without the cast, a byte above 0x7F could be sign-extended: 0xE9 must arrive as 0xE9.
  for (const char c : text) PostMessageW(target, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void* FocusedWindow() { return GetFocus(); }

bool HasFocusWithin(void* window) {
  const HWND focused = GetFocus();
  // IsChild is false for the window itself, hence the separate comparison.
  return focused != nullptr && (focused == window || IsChild(static_cast<HWND>(window), focused) != FALSE);
}

void* ActiveWindow() { return GetActiveWindow(); }

}  // namespace win32
