#include "ui/tray_icon.h"

#include "res/resource_ids.h"
#include "report/product_title.h"

CTrayIcon theTrayIcon;

int CTrayIcon::Create(HINSTANCE hInstance, HWND hWnd) {
  m_hInstance = hInstance;
  m_hWnd = hWnd;
  m_hIcon = LoadIcon(m_hInstance, IDR_MAINFRAME);
  // A new window has no result to show yet.
  m_sTip.clear();
  m_state = TrayState::kNoneYet;
  return Notify(NIM_ADD) != FALSE ? 0 : -1;
}

BOOL CTrayIcon::Update() { return Notify(NIM_MODIFY); }

BOOL CTrayIcon::Remove() { return Notify(NIM_DELETE); }

BOOL CTrayIcon::Notify(DWORD dwMessage) { return Send(dwMessage, Record()); }

// Before Create there is no window to tell and no icon to change: the tip
// waits for the icon.
BOOL CTrayIcon::SetTip(const std::string& sTip) {
  m_sTip = sTip;
  return m_bAdded != FALSE ? Notify(NIM_MODIFY) : FALSE;
}

BOOL CTrayIcon::SetState(TrayState state) {
  m_state = state;
  const UINT nIcon = state == TrayState::kOk       ? IDI_TRAY_OK
                     : state == TrayState::kFailed ? IDI_TRAY_FAILED
                                                   : IDR_MAINFRAME;
  m_hIcon = LoadIcon(m_hInstance, nIcon);
  // A module without the state's picture keeps the program's icon.
  if (m_hIcon == nullptr) m_hIcon = LoadIcon(m_hInstance, IDR_MAINFRAME);
  return m_bAdded != FALSE ? Notify(NIM_MODIFY) : FALSE;
}

BOOL CTrayIcon::ShowBalloon(const std::string& sTitle, const std::string& sText, DWORD dwInfoFlags) {
  if (m_bAdded == FALSE) return FALSE;
  NOTIFYICONDATA data = Record();
  data.uFlags |= NIF_INFO;
  AfxCopyNotifyText(data.szInfo, sizeof data.szInfo, sText);
  AfxCopyNotifyText(data.szInfoTitle, sizeof data.szInfoTitle, sTitle);
  data.dwInfoFlags = dwInfoFlags;
  return Send(NIM_MODIFY, data);
}

// The record's second form: a result with its reason needs more than the
// first form's 63 characters of tip.
NOTIFYICONDATA CTrayIcon::Record() const {
  NOTIFYICONDATA data;
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = m_hWnd;
  data.uID = IDR_MAINFRAME;
  data.uCallbackMessage = WM_TRAY_NOTIFY;
  data.hIcon = m_hIcon;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  AfxCopyNotifyText(data.szTip, sizeof data.szTip, m_sTip.empty() ? std::string(kProductTitle) : m_sTip);
  return data;
}

BOOL CTrayIcon::Send(DWORD dwMessage, const NOTIFYICONDATA& data) {
  if (m_bAdded == FALSE) {
    m_bAdded = TRUE;
    dwMessage = NIM_ADD;
  }
  return Shell_NotifyIcon(dwMessage, &data);
}
