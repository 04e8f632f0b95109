#include "app/zentrik_app.h"

#include "app/demonstration.h"
#include "app/startup_switch.h"
#include "framework/command_line.h"
#include "framework/message_map.h"
#include "platform/session_instance.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"
#include "settings/options.h"
#include "settings/stored_port_map.h"
#include "sync/sync_history.h"
#include "ui/help_file.h"
#include "ui/zentrik_dlg.h"

#include <atomic>
#include <memory>
#include <utility>

CZentrikApp theApp;

const CMessageMap& CZentrikApp::GetMessageMap() const {
  static const CMessageMapOf<CZentrikApp> map{
      OnCommand(ID_HELP, &CWinApp::OnHelp),
  };
  return map;
}

// The toolkit needs no common-controls registration and has no control
// container to enable, so start-up begins with the base initialisation.
BOOL CZentrikApp::InitInstance() {
  CWinApp::InitInstance();
  AfxSetResourceHandle(&ZentrikResources());
  // F1 opens the same help as the Help button.
  m_strHelpFilePath = LocateHelpFile(ProgramFolder());
  LoadSettings();
  const bool bStartUp = HasStartUpSwitch(GetCommandLineA());

  // The window's handle, once there is one, for requests of later starts.
  auto pShowTarget = std::make_shared<std::atomic<HWND>>(nullptr);
  std::unique_ptr<SessionClaim> pClaim =
      ClaimSession(SessionKey(), [pShowTarget] { ::PostMessage(pShowTarget->load(), WM_SHOW_REQUEST, 0, 0); });
  if (pClaim == nullptr) {
    if (!bStartUp) AskSessionHolderToShow(SessionKey());
    return FALSE;
  }

  // Deletes itself when the Exit command closes it.
  auto* pDlg = new CZentrikDlg;
  pDlg->m_nStartShowCmd = bStartUp ? SW_HIDE : SW_SHOWNORMAL;
  // The demonstration's clock is a stand-in: its steps are no history, but
  // its History window shows this computer's.
  pDlg->SetHistoryFile(SyncHistoryPath(), !CDemonstration::IsRunning());
  pDlg->SetBootTaskHistoryFile(BootTaskHistoryPath());
  pDlg->Create(IDD_ZENTRIK_DIALOG);
  pShowTarget->store(pDlg->GetSafeHwnd());
  pDlg->HoldSessionClaim(std::move(pClaim));
  if (CDemonstration::IsRunning()) pDlg->SetWindowText(DemonstrationTitle());
  m_pMainWnd = pDlg;
  if (bStartUp) {
    pDlg->HideToTray();
  } else {
    pDlg->ShowWindow(SW_SHOWNORMAL);
  }
  return TRUE;
}

std::string CZentrikApp::SessionKey() const {
  const std::string sKey = "Tarnwick." + ApplicationName();
  return CDemonstration::IsRunning() ? sKey + ".demonstration" : sKey;
}

void CZentrikApp::LoadSettings() {
  SetRegistryKey("Tarnwick");
  theOptions.Load();
  SetUserPortMap(StoredPortMap());
  // The demonstration starts from the user's settings but on its own
  // receiver, which sends every sentence kind, and leaves the settings store
  // behind: what is changed in its window stays there, and the user's
  // settings come out of it as they went in.
  if (CDemonstration::IsRunning()) {
    theOptions.SetPort(CDemoReceiver::kPortName);
    SetRegistryKey("");
  }
}
