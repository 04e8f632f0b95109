// The tray icon's mouse events and menu, showing the window again, help and
// the about box.
#include "ui/zentrik_dlg.h"

#include "framework/cursor.h"
#include "framework/menu.h"
#include "framework/message_box.h"
#include "framework/shell_execute.h"
#include "framework/win_app.h"
#include "ui/help_file.h"
#include "report/product_title.h"
#include "report/program_version.h"
#include "report/window_texts.h"
#include "settings/options.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// The menu opens on the right button's press, not on its release. A single
// click (its release) opens the window as a double click does, as desktops
// have taught their users.
void CZentrikDlg::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != IDR_MAINFRAME) return;
  if (lParam == WM_LBUTTONDBLCLK || lParam == WM_LBUTTONUP) {
    BringForward();
  } else if (lParam == WM_RBUTTONDOWN) {
    ShowTrayMenu();
  }
}

void CZentrikDlg::BringForward() {
  ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow();
  SetFocus();
  GetDlgItem(IDC_HIDE)->SetFocus();
}

// The chosen item comes back as a command once the menu has closed. The
// window is not brought forward for it.
void CZentrikDlg::ShowTrayMenu() {
  CMenu menu;
  menu.LoadMenu(IDR_TRAY_MENU);
  CMenu* pPopup = menu.GetSubMenu(0);
  pPopup->SetMenuDefaultItem(ID_TRAY_OPEN, MF_BYCOMMAND);
  POINT cursor;
  GetCursorPos(&cursor);
  pPopup->TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
  menu.DestroyMenu();
}

// Unlike the double click, "Open" neither activates the window nor moves
// its focus.
void CZentrikDlg::OnOpen() { ShowWindow(SW_SHOW); }

void CZentrikDlg::OnShowHistory() {
  if (m_pHistoryDlg == nullptr) {
    auto pHistory = std::make_unique<CHistoryDlg>(m_sHistoryFile, m_sBootTaskHistoryFile);
    if (pHistory->Create(IDD_HISTORY_DIALOG) == FALSE) return;
    m_pHistoryDlg = std::move(pHistory);
  }
  m_pHistoryDlg->Refresh(theOptions.GetEvery());
  m_pHistoryDlg->ShowWindow(SW_SHOWNORMAL);
  m_pHistoryDlg->SetForegroundWindow();
}

// "Zentrik.chm" in the current directory, where the desktop entry starts the
// installed program; started from anywhere else (./run.sh, the build folder,
// a terminal), the program's own help file. Where there is none, the user
// learns where it was looked for.
void CZentrikDlg::OnHelpButton() {
  std::error_code error;
  std::vector<std::string> saPlaces{(std::filesystem::current_path(error) / kHelpFileName).string()};
  for (const std::string& sPlace : HelpFilePlaces(AfxGetApp()->ProgramFolder())) saPlaces.push_back(sPlace);
  const auto found =
      std::ranges::find_if(saPlaces, [&error](const std::string& sPlace) { return std::filesystem::exists(sPlace, error); });
  if (found == saPlaces.end()) {
    TellInBox(HelpFileMissingText(saPlaces), MB_ICONEXCLAMATION);
    return;
  }
  ShellExecute(nullptr, "open", *found, "", "", SW_SHOW);
}

void CZentrikDlg::OnAbout() { ShowAboutBox(); }

// The window menu's own commands keep their usual effect; its close command
// reaches the close handling this way.
void CZentrikDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    ShowAboutBox();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

void CZentrikDlg::ShowAboutBox() {
  AfxMessageBox(std::string(kProductTitle) + "\nVersion " + ProgramVersion(), MB_OK | MB_ICONINFORMATION);
}
