#include "ui/tray_icon.h"

#include "framework/shell_notify.h"
#include "res/resource_ids.h"
#include "report/product_title.h"

#include <algorithm>
#include <cstring>

CTrayIcon theTrayIcon;

int CTrayIcon::Create(HINSTANCE hInstance, HWND hWnd) {
  m_hInstance = hInstance;
  m_hWnd = hWnd;
  m_hIcon = LoadIcon(m_hInstance, IDR_MAINFRAME);
  return Notify(NIM_ADD) != FALSE ? 0 : -1;
}

BOOL CTrayIcon::Update() { return Notify(NIM_MODIFY); }

BOOL CTrayIcon::Remove() { return Notify(NIM_DELETE); }

BOOL CTrayIcon::Notify(DWORD dwMessage) {
  NOTIFYICONDATA data;
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = m_hWnd;
  data.uID = IDR_MAINFRAME;
  data.uCallbackMessage = WM_TRAY_NOTIFY;
  data.hIcon = m_hIcon;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  // The tip holds at most 63 characters and its terminating NUL.
  const std::size_t tipLength = std::min(std::strlen(kProductTitle), sizeof data.szTip - 1);
  std::memcpy(data.szTip, kProductTitle, tipLength);
  data.szTip[tipLength] = '\0';

  if (m_bAdded == FALSE) {
    m_bAdded = TRUE;
    dwMessage = NIM_ADD;
  }
  return Shell_NotifyIcon(dwMessage, &data);
}
