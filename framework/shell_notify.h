// The notification-area (tray) icon. An icon is known by its owner window
// and id; once added, mouse events over it reach the owner as the icon's
// callback message, posted with the icon id as wParam and the mouse message
// as lParam: WM_LBUTTONDBLCLK for a double click, WM_RBUTTONDOWN when the
// user asks for its menu, WM_LBUTTONUP for a single click.
#pragma once

#include "framework/message_target.h"
#include "framework/resources.h"
#include "framework/win_types.h"

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

// The size that names the first form of the record: no balloon, no version.
constexpr DWORD NOTIFYICONDATAA_V1_SIZE = 88;

struct NOTIFYICONDATA {
  DWORD cbSize = 0;
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  char szTip[64] = {};
};

// NIM_ADD adds the icon: FALSE when the desktop has no notification area or
// the icon is there already. NIM_MODIFY changes its image and tip, NIM_DELETE
// removes it: FALSE when there is no such icon.
BOOL Shell_NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA* lpData);
