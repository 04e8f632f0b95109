#include "ui/zentrik_dlg.h"

#include "framework/data_exchange.h"
#include "framework/message_map.h"
#include "framework/registered_message.h"
#include "framework/win_app.h"
#include "platform/competing_time_service.h"
#include "report/product_title.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "settings/options.h"
#include "ui/tray_icon.h"


namespace {

constexpr UINT kMillisecondsPerMinute = 60000;

}  // namespace

CZentrikDlg::CZentrikDlg() = default;

// The application must not keep pointing at a main window that is gone.
CZentrikDlg::~CZentrikDlg() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

const CMessageMap& CZentrikDlg::GetMessageMap() const {
  static const CMessageMapOf<CZentrikDlg> map{
      OnWmSysCommand(&CZentrikDlg::OnSysCommand),
      OnBnClicked(IDC_HIDE, &CZentrikDlg::OnHide),
      OnBnClicked(IDC_SYNC_NOW, &CZentrikDlg::OnSyncNow),
      OnBnClicked(IDCANCEL, &CZentrikDlg::OnExit),
      OnCbnSelChange(IDC_PORT, &CZentrikDlg::OnSelChangePort),
      OnCbnDropDown(IDC_PORT, &CZentrikDlg::OnDropDownPort),
      OnCbnSelChange(IDC_BAUD, &CZentrikDlg::OnSelChangeSetting),
      OnCbnSelChange(IDC_PARITY, &CZentrikDlg::OnSelChangeSetting),
      OnCbnSelChange(IDC_DATA, &CZentrikDlg::OnSelChangeSetting),
      OnCbnSelChange(IDC_STOP, &CZentrikDlg::OnSelChangeSetting),
      OnBnClicked(IDC_NMEA_DEFAULTS, &CZentrikDlg::OnSetNmeaDefaults),
      OnCbnSelChange(IDC_BUFF_SIZE, &CZentrikDlg::OnSelChangeSetting),
      OnBnClicked(IDC_READ_PORT, &CZentrikDlg::OnReadPort),
      OnCbnSelChange(IDC_TIME_CMD, &CZentrikDlg::OnSelChangeTimeCmd),
      OnBnClicked(IDC_SAVE_TO_FILE, &CZentrikDlg::OnSaveToFile),
      OnWmTimer(&CZentrikDlg::OnSyncTimer),
      OnBnClicked(IDC_HELP_BUTTON, &CZentrikDlg::OnHelpButton),
      OnCommand(ID_TRAY_OPEN, &CZentrikDlg::OnOpen),
      OnCommand(ID_TRAY_SYNC_NOW, &CZentrikDlg::OnSyncNow),
      OnCommand(ID_TRAY_HISTORY, &CZentrikDlg::OnShowHistory),
      OnCommand(ID_TRAY_EXIT, &CZentrikDlg::OnExit),
      OnBnClicked(IDC_ABOUT, &CZentrikDlg::OnAbout),
      OnBnClicked(IDC_IGNORE_CHECKSUM, &CZentrikDlg::OnIgnoreCheckSum),
  };
  return map;
}

// Exit may come from a nested loop (a message box, a menu) inside another
// handler of this window, which carries on once that loop ends: the object
// is deleted only when the outermost handler has returned.
LRESULT CZentrikDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ++m_nHandlersRunning;
  LRESULT result = 0;
  try {
    result = Dispatch(message, wParam, lParam);
  } catch (...) {
    EndHandler();
    throw;
  }
  EndHandler();
  return result;
}

void CZentrikDlg::EndHandler() {
  if (--m_nHandlersRunning == 0 && m_bClosed) delete this;
}

LRESULT CZentrikDlg::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT kExitRequest = RegisterWindowMessage(kExitRequestName);
  if (message == kExitRequest) {
    OnExit();
    return 0;
  }
  switch (message) {
    case WM_CLOSE:
      // The window's own close handling decides between ending and hiding;
      // the default would always hide.
      HandleClose();
      return 1;
    case WM_PORT_MONITOR_DONE:
      OnMonitorDone();
      break;
    case WM_ENDSESSION:
      // The program is being ended from outside: the port must not stay
      // held (and marked exclusive). Nothing is saved, as when a session ends.
      m_pSearch.reset();
      ClosePort();
      return 0;
    case WM_PORT_MONITOR_FAILED:
      OnMonitorFailed();
      break;
    case WM_PORT_PROGRESS:
      OnReadProgress();
      return 0;
    case WM_PORT_SYNC_FOUND:
      OnSyncFound();
      break;
    case WM_PORT_SYNC_FAILED:
      OnSyncFailed();
      break;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(wParam, lParam);
      return 1;
    case WM_SHOW_REQUEST:
      BringForward();
      return 0;
    case WM_FIND_PROGRESS:
      OnFindProgress();
      return 0;
    case WM_FIND_DONE:
      OnFindDone();
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CZentrikDlg::OnInitDialog() {
  // Hidden before anything is drawn, so a start in the tray never flashes
  // the window.
  if (m_nStartShowCmd != SW_SHOWNORMAL) ShowWindow(m_nStartShowCmd);
  CDialog::OnInitDialog();

  if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
    const std::string sAboutMenu = AfxLoadString(IDS_ABOUTBOX);
    if (!sAboutMenu.empty()) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, sAboutMenu);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetWindowText(kProductTitle);

  m_bTrayIconAdded = theTrayIcon.Create(AfxGetInstanceHandle(), GetSafeHwnd()) == 0 ? TRUE : FALSE;
  theTrayIcon.Update();

  // An interval out of range (only a store edited by hand holds one) has
  // given way to the default here.
  FillControls();
  // Said once, at the start: another service keeping the clock from the
  // network would undo every synchronisation.
  if (const auto sNote = CompetingTimeServiceNote()) {
    m_sStatus = m_sStatus.empty() ? *sNote : m_sStatus + " " + *sNote;
    UpdateData(FALSE);
  }
  SetTimer(SYNC_TIMER_ID, static_cast<UINT>(m_nEvery) * kMillisecondsPerMinute);
  // "Hide" takes the focus, though the tab order starts at the interval.
  GetDlgItem(IDC_HIDE)->SetFocus();
  return FALSE;
}

void CZentrikDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EVERY, m_nEvery);
  DDV_MinMaxInt(pDX, m_nEvery, kMinEvery, kMaxEvery);
  DDX_Control(pDX, IDC_PORT, m_cbPort);
  DDX_Control(pDX, IDC_BAUD, m_cbBaud);
  DDX_Control(pDX, IDC_PARITY, m_cbParity);
  DDX_Control(pDX, IDC_DATA, m_cbData);
  DDX_Control(pDX, IDC_STOP, m_cbStop);
  DDX_Control(pDX, IDC_BUFF_SIZE, m_cbBuffSize);
  DDX_Text(pDX, IDC_BUFFER, m_sBuffer);
  DDX_Text(pDX, IDC_ZDA_DETECTED, m_sZDADetected);
  DDX_Text(pDX, IDC_COMMANDS, m_sCommands);
  DDX_Text(pDX, IDC_ERRORS, m_nErrors);
  DDX_Control(pDX, IDC_TIME_CMD, m_cbTimeCmd);
  DDX_Radio(pDX, IDC_ZDA_PLAIN, m_nZDAType);
  DDX_Text(pDX, IDC_STATUS, m_sStatus);
  // A status too long for its field shows whole where the mouse rests.
  if (!pDX->m_bSaveAndValidate) GetDlgItem(IDC_STATUS)->SetTipText(m_sStatus);
  DDX_Text(pDX, IDC_SYNC_TIME, m_sSyncTime);
  DDX_Text(pDX, IDC_TIME_BEFORE, m_sTimeBefore);
  DDX_Text(pDX, IDC_TIME_AFTER, m_sTimeAfter);
  DDX_Check(pDX, IDC_IGNORE_CHECKSUM, m_bIgnoreCheckSum);
}

void CZentrikDlg::EnableZDAModes(BOOL bEnable) {
  for (const int nID : {IDC_ZDA_PLAIN, IDC_ZDA_MINUS_DST, IDC_ZDA_PC_ZONE}) GetDlgItem(nID)->EnableWindow(bEnable);
}

std::string CZentrikDlg::FormatLineParams() {
  return "baud=" + m_cbBaud.GetSelectedText() + " parity=" + m_cbParity.GetSelectedText() +
         " data=" + m_cbData.GetSelectedText() + " stop=" + m_cbStop.GetSelectedText();
}

int CZentrikDlg::IsZdaDetected() const { return ::IsZdaDetected(m_sCommands, m_sBuffer); }
