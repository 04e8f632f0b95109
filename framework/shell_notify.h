// The notification-area (tray) icon. An icon is known by its owner window
// and id; once added, mouse events over it reach the owner as the icon's
// callback message, posted with the icon id as wParam and the mouse message
// as lParam: WM_LBUTTONDBLCLK for a double click, WM_RBUTTONDOWN when the
// user asks for its menu, WM_LBUTTONUP for a single click. With NIF_INFO the
// desktop shows the record's balloon text beside the icon once (a balloon,
// or a notification where the desktop shows those instead).
#pragma once

#include "framework/message_target.h"
#include "framework/resources.h"
#include "framework/win_types.h"

#include <cstddef>
#include <string>

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;
constexpr UINT NIF_INFO = 0x10;

// The balloon's icon (dwInfoFlags).
constexpr DWORD NIIF_NONE = 0;
constexpr DWORD NIIF_INFO = 1;
constexpr DWORD NIIF_WARNING = 2;
constexpr DWORD NIIF_ERROR = 3;

// The size that names the first form of the record: no balloon, no version,
// a tip of 63 characters.
constexpr DWORD NOTIFYICONDATAA_V1_SIZE = 88;
// The second form: a tip of 127 characters and the balloon.
constexpr DWORD NOTIFYICONDATAA_V2_SIZE = 488;

struct NOTIFYICONDATA {
  DWORD cbSize = 0;
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  // 63 characters in the first form of the record, 127 in the second.
  char szTip[128] = {};
  // The balloon (NIF_INFO): its text, title and icon (NIIF_*).
  char szInfo[256] = {};
  char szInfoTitle[64] = {};
  DWORD dwInfoFlags = NIIF_NONE;
};

// Copies `text` into a record's text member of `size` bytes, cut to fit with
// its terminating NUL.
void AfxCopyNotifyText(char* member, std::size_t size, const std::string& text);

// NIM_ADD adds the icon: FALSE when the desktop has no notification area or
// the icon is there already. NIM_MODIFY changes its image and tip, NIM_DELETE
// removes it: FALSE when there is no such icon.
BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData);
