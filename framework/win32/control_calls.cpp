#include "framework/win32/control_calls.h"

#include <windows.h>

namespace win32 {

namespace {

LRESULT Send(void* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(static_cast<HWND>(control), message, wParam, lParam);
}

}  // namespace

int GetCheck(void* button) { return static_cast<int>(Send(button, BM_GETCHECK)); }

void SetCheck(void* button, int state) { Send(button, BM_SETCHECK, static_cast<WPARAM>(state)); }

void SetEditSelection(void* edit, int start, int end) {
  Send(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

int ComboCount(void* box) { return static_cast<int>(Send(box, CB_GETCOUNT)); }

int ComboDelete(void* box, unsigned index) { return static_cast<int>(Send(box, CB_DELETESTRING, index)); }

int ComboAdd(void* box, const std::string& text) {
  return static_cast<int>(Send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// Windows removes the selection for a position that does not exist; Wine
// keeps it. Asking for no selection does the same on both.
int ComboSelect(void* box, int index) {
  if (index < 0 || index >= ComboCount(box)) {
    Send(box, CB_SETCURSEL, static_cast<WPARAM>(-1));
    return CB_ERR;
  }
  return static_cast<int>(Send(box, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int ComboSelected(void* box) { return static_cast<int>(Send(box, CB_GETCURSEL)); }

std::string ComboItemText(void* box, int index) {
  const LRESULT length = Send(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (index < 0 || length == CB_ERR) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  Send(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace win32
