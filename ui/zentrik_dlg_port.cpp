// The Port box: the ports offered, each under a name the user can read, and
// a port name typed into the box.
#include "ui/zentrik_dlg.h"

#include "settings/options.h"
#include "framework/message_box.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/port_names.h"
#include "platform/serial_device_list.h"
#include "report/receiver_search_texts.h"
#include "report/window_texts.h"
#include "serial/port_choices.h"
#include "serial/port_map.h"
#include "serial/serial_link.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The value of the "Find receiver..." item: no place in m_ports.
constexpr int kFindReceiverValue = -1;

bool IsOneOfTheSixteen(const std::string& sName) {
  for (int nPort = 1; nPort <= 16; ++nPort) {
    if (sName == "COM" + std::to_string(nPort)) return true;
  }
  return false;
}

// What the user typed, without the blanks around it.
std::string Trimmed(const std::string& sText) {
  const auto first = sText.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return sText.substr(first, sText.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// COM1 to COM16, then the ports present now, then `sSelected` when it is none
// of them: a port that is the setting stays listed while its device is absent
// (a receiver unplugged, gpsd stopped, a Bluetooth link down), marked so when
// its device file is missing, so that the choice is neither lost nor taken
// for a setting off the list. A name that names no port is not listed.
void CZentrikDlg::FillPortList(const std::string& sSelected) {
  m_cbPort.ClearValues();
  m_ports.clear();
  for (int nPort = 1; nPort <= 16; ++nPort) {
    const std::string sPort = "COM" + std::to_string(nPort);
    // Which device the name opens here, by the user's port map.
    AddPort(sPort, sPort, PortDevicePath(sPort).value_or(sPort));
  }
  // Windows lists every port present, COM1 to COM16 among them.
  for (const std::string& sChoice : ListPortChoices()) {
    if (!IsOneOfTheSixteen(sChoice)) AddPort(sChoice, ReadableDeviceName(sChoice), sChoice);
  }
  if (!sSelected.empty() && std::ranges::find(m_ports, sSelected, &PortItem::sName) == m_ports.end() &&
      PortDevicePath(sSelected)) {
    const std::string sShown = ReadableDeviceName(sSelected);
    AddPort(sSelected, IsPortDeviceAbsent(sSelected) ? AbsentPortText(sShown) : sShown, sSelected);
  }
  m_cbPort.AddValue(kFindReceiverValue, kFindReceiverItem);
  m_cbPort.FitDroppedWidth();
}

// The item's value is its place in m_ports.
void CZentrikDlg::AddPort(const std::string& sPort, const std::string& sShown, const std::string& sTip) {
  const auto nIndex = static_cast<int>(m_ports.size());
  m_ports.push_back({sPort, sShown});
  m_cbPort.AddValue(nIndex, sShown);
  m_cbPort.SetItemTip(nIndex, sTip);
}

bool CZentrikDlg::SelectPort(const std::string& sPort) {
  const auto found = std::ranges::find(m_ports, sPort, &PortItem::sName);
  if (found == m_ports.end()) return false;
  m_cbPort.SelectValue(static_cast<int>(found - m_ports.begin()));
  m_sLastPort = sPort;
  return true;
}

// The search's item is chosen like a port, but stands for none: the box goes
// back to the port it stood for. A run that holds a port keeps it: the
// search would find that port held.
void CZentrikDlg::StartFind() {
  if (!SelectPort(m_sLastPort)) m_cbPort.SetWindowText(m_sLastPort);
  ShowLineSettingsUse();
  if (m_pSearch) return;
  if (IsRunOpen()) {
    TellInBox(SearchRefusedText(m_bCaptureRunning ? m_sMonitorPort : m_sSyncPort, m_bCaptureRunning),
              MB_ICONEXCLAMATION);
    return;
  }
  const std::vector<std::string> ports = SearchablePorts();
  m_nSearchPorts = ports.size();
  m_pSearch = std::make_unique<CReceiverSearch>(ports, GetSafeHwnd());
  ShowStatus(SearchStartText(m_nSearchPorts));
}

void CZentrikDlg::OnFindProgress() {
  if (m_pSearch) ShowStatus(SearchProgressText(m_nSearchPorts, m_pSearch->PercentDone()));
}

void CZentrikDlg::OnFindDone() {
  if (!m_pSearch) return;
  const std::vector<PortFinding> findings = m_pSearch->Findings();
  m_pSearch.reset();
  if (!findings.empty() && findings.front().outcome == PortOutcome::kReceiver) ShowFoundSettings(findings.front());
  ShowStatus(SearchResultText(findings));
  if (const char* szStartText = std::exchange(m_szSyncAfterCapture, nullptr)) {
    StartSync(szStartText, m_bSyncAfterCaptureAsked);
  }
}

// As if the user had chosen them: 8 data bits, no parity and one stop bit,
// the speeds the search tried, and the time sentence it heard that the
// clock setter reads best.
void CZentrikDlg::ShowFoundSettings(const PortFinding& best) {
  FillPortList(best.port);
  SelectPort(best.port);
  m_cbBaud.SelectText(std::to_string(best.baud));
  m_cbParity.SelectText("N");
  m_cbData.SelectText("8");
  m_cbStop.SelectText("1");
  if (const auto kind = PreferredTimeSentence(best.heard)) {
    m_cbTimeCmd.SelectText(*kind);
    EnableZDAModes(LayoutOfTimeSentence(*kind) == TimeSentenceLayout::kZda ? TRUE : FALSE);
  }
  ShowLineSettingsUse();
}

void CZentrikDlg::ShowStatus(const std::string& sStatus) {
  m_sStatus = sStatus;
  GetDlgItem(IDC_STATUS)->SetWindowText(sStatus);
}

// The list shows what is plugged in at the moment it opens; the port chosen
// or typed before stays chosen.
void CZentrikDlg::OnDropDownPort() {
  const std::string sChosen = ChosenPort();
  m_sLastPort = sChosen;
  FillPortList(sChosen);
  if (!SelectPort(sChosen)) m_cbPort.SetWindowText(sChosen);
}

// The box's text field shows the chosen item's name, or what the user typed
// over it.
std::string CZentrikDlg::ChosenPort() {
  const int nSelected = m_cbPort.GetSelectedValue();
  if (nSelected == kFindReceiverValue) return m_sLastPort;
  const std::string sShown = Trimmed(m_cbPort.GetWindowText());
  const PortItem& selected = m_ports.at(static_cast<std::size_t>(nSelected));
  if (sShown.empty() || sShown == selected.sShown) return selected.sName;
  const auto found = std::ranges::find(m_ports, sShown, &PortItem::sShown);
  return found != m_ports.end() ? found->sName : sShown;
}

// A typed name is checked as opening the port checks it; one that names no
// port is refused with its reason and stays in the box, selected, for the
// user to correct. A good one is stored and listed from then on; one whose
// device is not there now is stored all the same, and the status says so.
bool CZentrikDlg::StorePort() {
  const std::string sPort = ChosenPort();
  if (std::ranges::find(m_ports, sPort, &PortItem::sName) != m_ports.end()) {
    theOptions.SetPort(sPort);
    return true;
  }
  if (!NamesAPort(sPort)) {
    TellInBox(UnknownPortText(sPort, PortNameAdvice(sPort)), MB_ICONEXCLAMATION);
    m_cbPort.SetWindowText(sPort);
    m_cbPort.SetFocus();
    m_cbPort.SelectEditText();
    return false;
  }
  theOptions.SetPort(sPort);
  FillPortList(sPort);
  SelectPort(sPort);
  ShowLineSettingsUse();
  if (IsPortDeviceAbsent(sPort)) {
    m_sStatus = AbsentPortStoredText(sPort);
    GetDlgItem(IDC_STATUS)->SetWindowText(m_sStatus);
    GetDlgItem(IDC_STATUS)->SetTipText(m_sStatus);
  }
  return true;
}
