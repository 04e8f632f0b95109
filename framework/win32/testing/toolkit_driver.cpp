// The toolkit's side of driving windows in tests, on Win32: the thread's
// messages handled as the program's loop handles them, keys queued as the
// keyboard queues them, buttons clicked with BM_CLICK.
#include "framework/testing/toolkit_driver.h"

#include "framework/win32/native_window.h"
#include "framework/win32/testing/input_calls.h"
#include "framework/win32/user_calls.h"
#include "framework/win32/window_calls.h"

#include <stdexcept>

void StartTestToolkit() { win32::InitCommonControls(); }

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return win32::HandleMessagesUntil(done, timeout);
}

// A dialog's window goes with its object.
void ReleaseDeletedWindows() {}

std::optional<UINT> RunningTimerPeriod(const CWnd& window) {
  const auto& periods = CNativeWindow::Required(window).timerPeriods;
  if (periods.empty()) return std::nullopt;
  if (periods.size() > 1) throw std::logic_error("the window runs more than one timer");
  return periods.begin()->second;
}

void ClickButton(CWnd& button) {
  win32::ClickButton(CNativeWindow::Required(button).hwnd);
  win32::HandleWaitingMessages();
}

// What the title bar's close box sends.
void ClickCloseBox(CWnd& window) {
  win32::SendTo(CNativeWindow::Required(window).hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The keyboard's messages go to the window with the focus, which for a
// drop-down box with a text field is that field.
void PressKey(CWnd& control, UINT virtualKey) {
  win32::SetFocus(CNativeWindow::Required(control).hwnd);
  win32::QueueKey(win32::FocusedWindow(), virtualKey);
  win32::HandleWaitingMessages();
}

void TypeText(CWnd& edit, const std::string& text) {
  void* window = CNativeWindow::Required(edit).hwnd;
  win32::SetFocus(window);
  win32::QueueTyping(window, text);
  win32::HandleWaitingMessages();
}

bool WaitUntilActive(const CWnd& window) {
  void* hwnd = CNativeWindow::Required(window).hwnd;
  return win32::HandleMessagesUntil([hwnd] { return win32::ActiveWindow() == hwnd; }, std::chrono::seconds{5});
}

bool HasFocus(const CWnd& control) { return win32::HasFocusWithin(CNativeWindow::Required(control).hwnd); }

bool IsMinimised(const CWnd& window) { return win32::IsIconic(CNativeWindow::Required(window).hwnd); }
