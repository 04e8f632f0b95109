/*
 * Watches for a message box of this process from a second thread, copies what it shows and
 * dismisses it with OK. The watcher polls the top-level windows until a match turns up or the
 * deadline passes. Its result comes back through a future, because the thread that opens a box is
 * held inside that call until somebody answers it.
 */
#include "tests/win32/message_box_probe.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace {

// The standard dialog class of message boxes, and the id of the box's text.
constexpr char kDialogClass[] = "#32770";
constexpr int kTextId = 0xFFFF;

HWND FindMessageBox() {
  struct Search {
    DWORD process = GetCurrentProcessId();
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        // TRUE carries the enumeration on and FALSE ends it at the first match. The process check
        // leaves other programs' boxes alone, as they use the same dialog class.
        if (process != s.process || std::string(className) != kDialogClass || !IsWindowVisible(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Windows gives the icon's static control id 20, Wine another: any visible
// static that shows an icon counts.
bool ShowsIcon(HWND box) {
  bool found = false;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM parameter) -> BOOL {
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        // A static's type is a number in the low style bits, not a flag, so it is masked out and
        // compared whole.
        if (_stricmp(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
            SendMessageA(child, STM_GETICON, 0, 0) != 0) {
          *reinterpret_cast<bool*>(parameter) = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

std::future<std::optional<ShownMessageBox>> AnswerNextMessageBox() {
  // With launch::async the future's destructor waits for the thread, so dropping the future can
  // block until the deadline.
  return std::async(std::launch::async, []() -> std::optional<ShownMessageBox> {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (const HWND box = FindMessageBox()) {
        ShownMessageBox shown{TextOf(box), TextOf(GetDlgItem(box, kTextId)), ShowsIcon(box)};
        // Pressed only after the texts are copied, since the box closes on it. A zero high word
        // means BN_CLICKED.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return shown;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  });
}
