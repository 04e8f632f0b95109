// The window's settings: filling the controls from theOptions, storing them
// back, and the handlers that only touch settings.
#include "ui/zentrik_dlg.h"

#include "framework/invalid_arg_exception.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/gpsd_address.h"
#include "report/receiver_search_texts.h"
#include "report/result_texts.h"
#include "serial/port_choices.h"
#include "serial/port_map.h"
#include "settings/line_setting_choices.h"
#include "settings/options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The ZDA modes apply only to ZDA sentences: "$GPZDA" (1), "$ZQZDA" (2),
// "$GNZDA" (4) and "$INZDA" (6).
BOOL IsZdaTimeCmd(int nTimeCmd) {
  if (nTimeCmd < 0 || static_cast<std::size_t>(nTimeCmd) >= kTimeSentenceKinds.size()) return FALSE;
  const bool bZda = LayoutOfTimeSentence(kTimeSentenceKinds[static_cast<std::size_t>(nTimeCmd)]) ==
                    TimeSentenceLayout::kZda;
  return bZda ? TRUE : FALSE;
}

// A stored setting that none of the box's items has (a store edited by hand,
// or written by another version) selects the setting's default instead, so
// that every box is filled and every command that reads one still works.
// Such a setting is added to `unlisted` as key=value.
void SelectText(CDigStrCombo& box, const char* szKey, const std::string& sStored, const std::string& sDefault,
                std::vector<std::string>& unlisted) {
  try {
    box.SelectText(sStored);
  } catch (const CInvalidArgException&) {
    box.SelectText(sDefault);
    unlisted.push_back(std::string(szKey) + "=" + sStored);
  }
}

void SelectValue(CDigStrCombo& box, const char* szKey, int nStored, int nDefault, std::vector<std::string>& unlisted) {
  try {
    box.SelectValue(nStored);
  } catch (const CInvalidArgException&) {
    box.SelectValue(nDefault);
    unlisted.push_back(std::string(szKey) + "=" + std::to_string(nStored));
  }
}

template <std::size_t N>
void FillLineBox(CDigStrCombo& box, const std::array<LineSettingChoice, N>& choices) {
  box.ClearValues();
  for (const LineSettingChoice& choice : choices) box.AddValue(choice.value, choice.text);
}

}  // namespace

void CZentrikDlg::FillControls() {
  theOptions.Load();
  const COptions defaults;
  std::vector<std::string> unlisted;

  m_nEvery = theOptions.GetEvery();
  if (m_nEvery < kMinEvery || m_nEvery > kMaxEvery) {
    unlisted.push_back("nEvery=" + std::to_string(m_nEvery));
    m_nEvery = defaults.GetEvery();
  }

  // The box sorts its list itself, so its items go in sorted by text, each
  // with its index as the value: "$GNRMC" (3) and "$GNZDA" (4) come first in
  // the list, and the stored values keep their meaning.
  m_cbTimeCmd.ClearValues();
  std::array<std::size_t, kTimeSentenceKinds.size()> kindsByText;
  std::iota(kindsByText.begin(), kindsByText.end(), std::size_t{0});
  std::sort(kindsByText.begin(), kindsByText.end(),
            [](std::size_t a, std::size_t b) { return kTimeSentenceKinds[a] < kTimeSentenceKinds[b]; });
  for (const std::size_t nKind : kindsByText) {
    m_cbTimeCmd.AddValue(static_cast<int>(nKind), std::string(kTimeSentenceKinds[nKind]));
  }
  SelectValue(m_cbTimeCmd, "nTimeCmd", theOptions.GetTimeCmd(), defaults.GetTimeCmd(), unlisted);
  EnableZDAModes(IsZdaTimeCmd(theOptions.GetTimeCmd()));

  FillPortList(theOptions.GetPort());
  if (!SelectPort(theOptions.GetPort())) {
    SelectPort(defaults.GetPort());
    unlisted.push_back("sPort=" + theOptions.GetPort());
  }

  FillLineBox(m_cbBaud, kBaudChoices);
  SelectText(m_cbBaud, "sBaud", theOptions.GetBaud(), defaults.GetBaud(), unlisted);
  FillLineBox(m_cbParity, kParityChoices);
  SelectText(m_cbParity, "sParity", theOptions.GetParity(), defaults.GetParity(), unlisted);
  FillLineBox(m_cbData, kDataBitsChoices);
  SelectText(m_cbData, "sData", theOptions.GetData(), defaults.GetData(), unlisted);
  FillLineBox(m_cbStop, kStopBitsChoices);
  SelectText(m_cbStop, "sStop", theOptions.GetStop(), defaults.GetStop(), unlisted);

  m_cbBuffSize.ClearValues();
  m_cbBuffSize.AddValue(512, "512 bytes");
  m_cbBuffSize.AddValue(1024, "1 K bytes");
  m_cbBuffSize.AddValue(2048, "2 K bytes");
  m_cbBuffSize.AddValue(4096, "4 K bytes");
  m_cbBuffSize.AddValue(8192, "8 K bytes");
  SelectValue(m_cbBuffSize, "nBuffSize", theOptions.GetBuffSize(), defaults.GetBuffSize(), unlisted);

  m_nZDAType = theOptions.GetZDAType();
  m_bIgnoreCheckSum = theOptions.GetIgnorCheckSumError();
  // One note however many settings were off their lists, and no box: at a
  // start in the tray nobody may be there to close one, and the timer must
  // run all the same.
  if (!unlisted.empty()) {
    m_sStatus = UnlistedSettingsText(unlisted, AfxGetApp()->GetProfileLocation());
    std::fprintf(stderr, "Zentrik: %s\n", m_sStatus.c_str());
  }
  UpdateData(FALSE);
  ShowLineSettingsUse();
}

BOOL CZentrikDlg::TellInBox(const std::string& sText, UINT nType) {
  if (m_bBoxOpen != FALSE) return FALSE;
  m_bBoxOpen = TRUE;
  AfxMessageBox(sText, nType);
  m_bBoxOpen = FALSE;
  return TRUE;
}

BOOL CZentrikDlg::StoreSettings() {
  if (UpdateData(TRUE) != FALSE) theOptions.SetEvery(m_nEvery);
  const bool bPortStored = StorePort();
  theOptions.SetBaud(m_cbBaud.GetSelectedText());
  theOptions.SetParity(m_cbParity.GetSelectedText());
  theOptions.SetData(m_cbData.GetSelectedText());
  theOptions.SetStop(m_cbStop.GetSelectedText());
  theOptions.SetBuffSize(m_cbBuffSize.GetSelectedValue());
  theOptions.SetTimeCmd(m_cbTimeCmd.GetSelectedValue());
  // As last exchanged: a failed exchange stops before the radio buttons.
  theOptions.SetZDAType(m_nZDAType);
  theOptions.Save();
  return bPortStored ? TRUE : FALSE;
}

// The new choice is read from the box by whatever command needs it; it is
// stored at the next StoreSettings.
void CZentrikDlg::OnSelChangeSetting() { FocusHideAfterListChoice(); }

// A choice made in an open list moves the focus on to "Hide". The arrow keys
// on a closed box change its choice and keep the focus there, as in any
// dialog: a second key must not land on a button.
void CZentrikDlg::FocusHideAfterListChoice() {
  for (const CDigStrCombo* pBox : {&m_cbPort, &m_cbBaud, &m_cbParity, &m_cbData, &m_cbStop, &m_cbBuffSize, &m_cbTimeCmd}) {
    if (pBox->GetDroppedState() != FALSE) {
      GetDlgItem(IDC_HIDE)->SetFocus();
      return;
    }
  }
}

void CZentrikDlg::OnSelChangePort() {
  OnSelChangeSetting();
  if (m_cbPort.GetSelectedText() == kFindReceiverItem) {
    StartFind();
    return;
  }
  m_sLastPort = ChosenPort();
  ShowLineSettingsUse();
}

void CZentrikDlg::ShowLineSettingsUse() {
  const std::string sPort = ChosenPort();
  const auto sGpsdName = PortGpsdSource(sPort);
  const std::string sTip = sGpsdName ? GpsdLineSettingsText(sPort, *sGpsdName) : "";
  for (const int nID : {IDC_BAUD, IDC_PARITY, IDC_DATA, IDC_STOP}) {
    GetDlgItem(nID)->EnableWindow(sGpsdName ? FALSE : TRUE);
    GetDlgItem(nID)->SetTipText(sTip);
  }
}

void CZentrikDlg::OnSelChangeTimeCmd() {
  UpdateData(TRUE);
  FocusHideAfterListChoice();
  EnableZDAModes(IsZdaTimeCmd(m_cbTimeCmd.GetSelectedValue()));
}

// Takes effect at the next synchronisation; the store learns of it at the
// next save.
void CZentrikDlg::OnIgnoreCheckSum() {
  UpdateData(TRUE);
  theOptions.SetIgnorCheckSumError(m_bIgnoreCheckSum);
}

// NMEA 0183's line: 4800 baud, no parity, 8 data bits, 1 stop bit. Every
// control is refilled from the store, so unsaved changes in the window go,
// but for the port: the button is about the line, and a port chosen (a gpsd
// source, a typed name) stays chosen.
void CZentrikDlg::OnSetNmeaDefaults() {
  const std::string sPort = ChosenPort();
  theOptions.SetBaud("4800");
  theOptions.SetParity("N");
  theOptions.SetData("8");
  theOptions.SetStop("1");
  theOptions.Save();
  FillControls();
  if (sPort == theOptions.GetPort()) return;
  FillPortList(sPort);
  if (!SelectPort(sPort)) m_cbPort.SetWindowText(sPort);
  ShowLineSettingsUse();
}
