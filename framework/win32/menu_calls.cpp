#include "framework/win32/menu_calls.h"

#include "framework/win32/program_text.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace win32 {

namespace {

HMENU Build(const std::vector<PopupLine>& lines) {
  const HMENU menu = CreatePopupMenu();
  for (std::size_t pos = 0; pos < lines.size(); ++pos) {
    const PopupLine& line = lines[pos];
    if (line.separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!line.popup.empty()) {
      AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Build(line.popup)), WideFromProgramText(line.text).c_str());
    } else {
      AppendMenuW(menu, MF_STRING, line.id, WideFromProgramText(line.text).c_str());
    }
    if (line.isDefault) SetMenuDefaultItem(menu, static_cast<UINT>(pos), TRUE);
  }
  return menu;
}

// Cut to fit the member with its terminating NUL.
template <std::size_t Size>
void CopyWide(const std::string& text, wchar_t (&member)[Size]) {
  const std::wstring wide = WideFromProgramText(text).substr(0, Size - 1);
  std::copy(wide.begin(), wide.end(), member);
  member[wide.size()] = L'\0';
}

}  // namespace

// The owner comes to the foreground first and gets a message after, so that
// a menu opened from the notification area closes when the user clicks
// elsewhere (as Windows' documentation of TrackPopupMenu asks).
unsigned TrackPopup(const std::vector<PopupLine>& lines, unsigned flags, int x, int y, void* owner) {
  const HMENU menu = Build(lines);
  const auto window = static_cast<HWND>(owner);
  SetForegroundWindow(window);
  const BOOL command = TrackPopupMenu(menu, flags | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, window, nullptr);
  PostMessageW(window, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return static_cast<unsigned>(command);
}

bool NotifyShell(std::uint32_t message, const NotifyIcon& icon) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = static_cast<HWND>(icon.owner);
  data.uID = icon.id;
  data.uFlags = icon.flags & (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
  data.uCallbackMessage = icon.callbackMessage;
  data.hIcon = static_cast<HICON>(icon.icon);
  CopyWide(icon.tip, data.szTip);
  CopyWide(icon.info, data.szInfo);
  CopyWide(icon.infoTitle, data.szInfoTitle);
  data.dwInfoFlags = icon.infoFlags;
  return Shell_NotifyIconW(message, &data) != FALSE;
}

}  // namespace win32
