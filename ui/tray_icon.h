// The program's icon in the notification area. The main window adds it at
// its start (Create, then Update) and the exit removes it (Remove); mouse
// events over it reach the window as WM_TRAY_NOTIFY with the icon id
// (IDR_MAINFRAME) and the mouse message. The first call to the desktop always
// adds the icon, whichever call it is. Where the desktop has no notification
// area the icon is refused and the program runs on without it. The tip reads
// the product title until the window gives it the last result.
#pragma once

#include "framework/message_target.h"
#include "framework/resources.h"
#include "framework/shell_notify.h"
#include "framework/win_types.h"

#include <string>

// The icon's callback message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 5;

// What the icon's picture says of the last synchronisation, as its tip says
// it in words.
enum class TrayState { kNoneYet, kOk, kFailed };

class CTrayIcon {
 public:
  // Keeps both handles, loads icon IDR_MAINFRAME from `hInstance` and adds
  // the icon with the product title as its tip: 0 when the desktop took it,
  // -1 when not.
  int Create(HINSTANCE hInstance, HWND hWnd);
  // Shows the icon again with the same image and tip (NIM_MODIFY).
  BOOL Update();
  // Takes the icon away (NIM_DELETE). Destroying the object does not.
  BOOL Remove();
  // Hands the icon's record to the desktop with `dwMessage` (NIM_ADD on the
  // first call whatever is asked); the desktop's answer.
  BOOL Notify(DWORD dwMessage);

  // The tip from now on (at most 127 characters are shown), shown at once
  // once the icon is there.
  BOOL SetTip(const std::string& sTip);
  // The picture from now on: icon IDR_MAINFRAME before any result, with a
  // green tick (IDI_TRAY_OK) after one that set the clock, a red cross
  // (IDI_TRAY_FAILED) after one that failed; shown at once once the icon is
  // there.
  BOOL SetState(TrayState state);
  TrayState GetState() const { return m_state; }

  // Shows `sText` once beside the icon under `sTitle`, with the icon that
  // `dwInfoFlags` names (NIIF_ERROR, ...): the desktop's balloon or
  // notification. FALSE when there is no icon to show it by.
  BOOL ShowBalloon(const std::string& sTitle, const std::string& sText, DWORD dwInfoFlags);

 private:
  NOTIFYICONDATA Record() const;
  // NIM_ADD on the first call whatever is asked.
  BOOL Send(DWORD dwMessage, const NOTIFYICONDATA& data);

  HWND m_hWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HICON m_hIcon = nullptr;
  BOOL m_bAdded = FALSE;
  std::string m_sTip;
  TrayState m_state = TrayState::kNoneYet;
};

extern CTrayIcon theTrayIcon;
