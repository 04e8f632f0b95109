/*
 * Reads a dialog's state straight from Win32 and returns it as plain structs and numbers. Windows
 * travel as void pointers, which one helper turns back into handles, and nothing is kept between
 * calls, so each result is a snapshot.
 */
#include "tests/win32/dialog_probe.h"

#include <windows.h>

namespace {

HWND Window(void* window) { return static_cast<HWND>(window); }

PixelRect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

std::vector<ShownControl> ShownControls(void* dialog) {
  std::vector<ShownControl> controls;
  // Walks direct children only; a control's own child windows are not visited.
  for (HWND child = GetWindow(Window(dialog), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    RECT place{};
    GetWindowRect(child, &place);
    // Passes the RECT as two points, from screen to client coordinates: with the client origin at
    // (100, 80), a corner at (110, 95) becomes (10, 15).
    MapWindowPoints(nullptr, Window(dialog), reinterpret_cast<POINT*>(&place), 2);
    controls.push_back({className, static_cast<std::uint32_t>(GetWindowLongPtrA(child, GWL_STYLE)),
                        GetDlgCtrlID(child), TextOf(child), FromRect(place)});
  }
  return controls;
}

// As the dialog manager places a template's control: its position and its
// size each from dialog units, so that rounding never moves an edge.
PixelRect DialogUnitsToPixels(void* dialog, int x, int y, int cx, int cy) {
  RECT place{x, y, cx, cy};
  MapDialogRect(Window(dialog), &place);
  // Right and bottom still hold the converted width and height here. If 4 units make 6 pixels, x=3
  // and cx=3 each round to 5, giving a right edge of 10, where converting 6 units would give 9.
  return {place.left, place.top, place.left + place.right, place.top + place.bottom};
}

PixelRect ClientRect(void* dialog) {
  RECT rect{};
  GetClientRect(Window(dialog), &rect);
  return FromRect(rect);
}

int FontPointSize(void* dialog) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(Window(dialog), WM_GETFONT, 0, 0));
  LOGFONTA logFont{};
  GetObjectA(font, sizeof logFont, &logFont);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A negative lfHeight is a character height, a positive one a cell height; the sign is dropped
  // either way. At 96 dpi, -11 gives 11 * 72 / 96 = 8.25, rounded to 8.
  return MulDiv(logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight, 72, dpi);
}

std::vector<SystemMenuLine> SystemMenuLines(void* dialog) {
  std::vector<SystemMenuLine> lines;
  // FALSE gets the menu as the window has it; TRUE would reset it to the default.
  const HMENU menu = GetSystemMenu(Window(dialog), FALSE);
  for (int pos = 0; pos < GetMenuItemCount(menu); ++pos) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
    lines.push_back({GetMenuItemID(menu, pos), text});
  }
  return lines;
}

void QueueKey(void* window, unsigned virtualKey) {
  PostMessageA(Window(window), WM_KEYDOWN, virtualKey, 1);
  // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
  PostMessageA(Window(window), WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
}

void* FocusedWindow() { return GetFocus(); }

int DroppedWidth(void* box) { return static_cast<int>(SendMessageA(Window(box), CB_GETDROPPEDWIDTH, 0, 0)); }

int WindowWidth(void* window) {
  RECT rect{};
  GetWindowRect(Window(window), &rect);
  return rect.right - rect.left;
}

bool IsMinimised(void* window) { return IsIconic(Window(window)) != FALSE; }
