#include "framework/win32/control_calls.h"

#include <windows.h>

#include <algorithm>

namespace win32 {

namespace {

LRESULT Send(void* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(static_cast<HWND>(control), message, wParam, lParam);
}

}  // namespace

int GetCheck(void* button) { return static_cast<int>(Send(button, BM_GETCHECK)); }

void SetCheck(void* button, int state) { Send(button, BM_SETCHECK, static_cast<WPARAM>(state)); }

// Windows takes start 0 with end -1 as the whole text, and start -1 as no selection.
void SetEditSelection(void* edit, int start, int end) {
  Send(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void GetEditSelection(void* edit, int* start, int* end) {
  DWORD first = 0;
  DWORD last = 0;
  // Both ends come back through pointers because the message's return value has only 16 bits for
  // each.
  Send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  *start = static_cast<int>(first);
  *end = static_cast<int>(last);
}

int ComboCount(void* box) { return static_cast<int>(Send(box, CB_GETCOUNT)); }

int ComboDelete(void* box, unsigned index) { return static_cast<int>(Send(box, CB_DELETESTRING, index)); }

int ComboAdd(void* box, const std::string& text) {
  return static_cast<int>(Send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// Windows removes the selection for a position that does not exist; Wine
// keeps it. Asking for no selection does the same on both.
int ComboSelect(void* box, int index) {
  // With three items, 0 to 2 are selected; -1 or 3 clears the selection and returns CB_ERR.
  if (index < 0 || index >= ComboCount(box)) {
    Send(box, CB_SETCURSEL, static_cast<WPARAM>(-1));
    return CB_ERR;
  }
  return static_cast<int>(Send(box, CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int ComboSelected(void* box) { return static_cast<int>(Send(box, CB_GETCURSEL)); }

void ComboSelectEditText(void* box) { Send(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)); }

std::string ComboItemText(void* box, int index) {
  const LRESULT length = Send(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (index < 0 || length == CB_ERR) return {};
  // The extra byte is for the NUL that Windows writes: "abc" needs 4 bytes, then is cut back to 3.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  Send(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool ComboDropped(void* box) { return Send(box, CB_GETDROPPEDSTATE) != FALSE; }

// The list's border and its scroll bar come on top of the widest text.
void ComboFitDroppedWidth(void* box) {
  const auto window = static_cast<HWND>(box);
  const HDC context = GetDC(window);
  const auto font = reinterpret_cast<HFONT>(Send(box, WM_GETFONT));
  // A device context starts with its own default font, so the box's font must be selected before
  // measuring.
  const HGDIOBJ previous = SelectObject(context, font);
  LONG widest = 0;
  for (int index = 0; index < ComboCount(box); ++index) {
    const std::string text = ComboItemText(box, index);
    SIZE extent{};
    GetTextExtentPoint32A(context, text.c_str(), static_cast<int>(text.size()), &extent);
    widest = std::max(widest, extent.cx);
  }
  TEXTMETRICA metrics{};
  GetTextMetricsA(context, &metrics);
  // The earlier font goes back before the context is released, so the box's font is not left
  // selected in it.
  SelectObject(context, previous);
  ReleaseDC(window, context);
  RECT boxRect{};
  GetWindowRect(window, &boxRect);
  // For example, a widest text of 120, a scroll bar of 17, edges of 2 and an average character of
  // 6 give 120 + 17 + 8 + 12 = 157. A box 100 wide then gets a list of 157, one 200 wide a list of
  // 200.
  const LONG needed = widest + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE) + 2 * metrics.tmAveCharWidth;
  Send(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(needed, boxRect.right - boxRect.left)));
}

}  // namespace win32
