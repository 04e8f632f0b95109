// The Port box: the ports offered, each under a name the user can read, and
// a port name typed into the box.
#include "ui/zentrik_dlg.h"

#include "settings/options.h"
#include "framework/message_box.h"
#include "platform/port_names.h"
#include "platform/serial_device_list.h"
#include "report/window_texts.h"
#include "serial/port_choices.h"
#include "serial/port_map.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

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
  return true;
}

// The list shows what is plugged in at the moment it opens; the port chosen
// or typed before stays chosen.
void CZentrikDlg::OnDropDownPort() {
  const std::string sChosen = ChosenPort();
  FillPortList(sChosen);
  if (!SelectPort(sChosen)) m_cbPort.SetWindowText(sChosen);
}

// The box's text field shows the chosen item's name, or what the user typed
// over it.
std::string CZentrikDlg::ChosenPort() {
  const std::string sShown = Trimmed(m_cbPort.GetWindowText());
  const PortItem& selected = m_ports.at(static_cast<std::size_t>(m_cbPort.GetSelectedValue()));
  if (sShown.empty() || sShown == selected.sShown) return selected.sName;
  const auto found = std::ranges::find(m_ports, sShown, &PortItem::sShown);
  return found != m_ports.end() ? found->sName : sShown;
}

// A typed name is checked as the command line checks --port; one that names
// no port is refused with its reason, and the stored port is shown again.
// A good one is stored and listed from then on.
void CZentrikDlg::StorePort() {
  const std::string sPort = ChosenPort();
  if (std::ranges::find(m_ports, sPort, &PortItem::sName) != m_ports.end()) {
    theOptions.SetPort(sPort);
    return;
  }
  if (PortDevicePath(sPort)) {
    theOptions.SetPort(sPort);
  } else {
    TellInBox(UnknownPortText(sPort, PortNameAdvice(sPort)), MB_ICONEXCLAMATION);
  }
  FillPortList(theOptions.GetPort());
  SelectPort(theOptions.GetPort());
  ShowLineSettingsUse();
}
