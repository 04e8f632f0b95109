// The program's icon in the notification area. The main window adds it at
// its start (Create, then Update) and the exit removes it (Remove); mouse
// events over it reach the window as WM_TRAY_NOTIFY with the icon id
// (IDR_MAINFRAME) and the mouse message. The first call to the desktop always
// adds the icon, whichever call it is. Where the desktop has no notification
// area the icon is refused and the program runs on without it.
#pragma once

#include "framework/message_target.h"
#include "framework/resources.h"
#include "framework/win_types.h"

// The icon's callback message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 5;

class CTrayIcon {
 public:
  // Keeps both handles, loads icon IDR_MAINFRAME from `hInstance` and adds
  // the icon: 0 when the desktop took it, -1 when not.
  int Create(HINSTANCE hInstance, HWND hWnd);
  // Shows the icon again with the same image and tip (NIM_MODIFY).
  BOOL Update();
  // Takes the icon away (NIM_DELETE). Destroying the object does not.
  BOOL Remove();
  // Hands the icon's record to the desktop with `dwMessage` (NIM_ADD on the
  // first call whatever is asked); the desktop's answer.
  BOOL Notify(DWORD dwMessage);

 private:
  HWND m_hWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HICON m_hIcon = nullptr;
  BOOL m_bAdded = FALSE;
};

extern CTrayIcon theTrayIcon;
