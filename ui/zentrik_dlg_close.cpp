// Leaving the screen: "Hide", close requests, and the Exit command that ends
// the program.
#include "ui/zentrik_dlg.h"

#include "serial/serial_link.h"
#include "ui/tray_icon.h"

void CZentrikDlg::HideToTray() { ShowWindow(m_bTrayIconAdded != FALSE ? SW_HIDE : SW_MINIMIZE); }

// A failed exchange has told the user about the interval already; the window
// goes all the same.
// A typed port that names no port keeps the window open, for the user to
// correct it.
void CZentrikDlg::OnHide() {
  if (StoreSettings() == FALSE) return;
  HideToTray();
}

void CZentrikDlg::OnExit() {
  m_bExiting = TRUE;
  StoreSettings();
  SendMessage(WM_CLOSE);
}

// The settings were saved by Exit; a close request at any other time saves
// nothing and leaves the tray icon, the timer and a running read alone.
void CZentrikDlg::HandleClose() {
  if (m_bExiting == FALSE) {
    HideToTray();
    return;
  }
  // Help files open in the desktop's own viewer, which is no window of ours
  // to close.
  theTrayIcon.Remove();
  // Stops a reader still waiting for its sentence, and a search, before the
  // window they report to goes.
  m_pSearch.reset();
  ClosePort();
  KillTimer(SYNC_TIMER_ID);
  PostMessage(WM_QUIT, 0, 0);
  m_bClosed = true;
}
