// Synchronisation: starting a read from "Sync Now" or the timer, and showing
// what the reader found.
#include "ui/zentrik_dlg.h"

#include "framework/message_box.h"
#include "platform/system_clock.h"
#include "report/result_texts.h"
#include "serial/serial_link.h"
#include "settings/options.h"

// What the user set takes effect and is stored before the read starts.
void CZentrikDlg::OnSyncNow() {
  UpdateData(TRUE);
  StoreSettings();
  StartSync(kManualSyncStartText);
}

// The timer uses the boxes as they stand, stored or not.
void CZentrikDlg::OnSyncTimer(UINT_PTR nIDEvent) {
  UpdateData(TRUE);
  StartSync(kAutoSyncStartText);
  CWnd::OnTimer(nIDEvent);
}

// A start the link refuses, because a run is still open, shows its start
// text all the same; the open run reports as usual. The start text is shown
// before the read starts: a port that fails to open shows a box, and the
// ticks handled while it is open may finish a synchronisation whose result
// must not be overwritten by this start's text once the box closes.
void CZentrikDlg::StartSync(const char* szStartText) {
  const std::string sLineParams = FormatLineParams();
  m_sStatus = szStartText;
  UpdateData(FALSE);
  const std::string sPort = m_cbPort.GetSelectedText();
  StartSyncRead(m_cbTimeCmd.GetSelectedText(), sPort, sLineParams, GetSafeHwnd());
  ShowPortFailure(sPort);
}

void CZentrikDlg::ShowPortFailure(const std::string& sPort) {
  if (const std::optional<std::string>& failure = GetPortFailure()) {
    AfxMessageBox(PortInitiationFailureText(sPort, *failure), MB_OK);
  }
}

// The found sentence replaces whatever the buffer field showed; it must be
// read before ClosePort empties it.
void CZentrikDlg::OnSyncFound() {
  const int nResult =
      m_TimeSync.Synchronize(m_nZDAType, theOptions.GetIgnorCheckSumError() != 0, theOptions.GetReceiverDelay());
  const SyncResultTexts texts = DescribeSyncResult(nResult, m_TimeSync.GetTimeBefore(), m_TimeSync.GetTimeAfter());
  m_sStatus = texts.status;
  m_sTimeBefore = texts.timeBefore;
  m_sTimeAfter = texts.timeAfter;
  m_sBuffer = GetFoundSentence();
  m_sSyncTime = FormatSyncTime();
  m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  ClosePort();
  UpdateData(FALSE);
}

// The buffer and ZDA fields keep what they showed. The status says why when
// sentences came that held no true time.
void CZentrikDlg::OnSyncFailed() {
  m_sStatus = SyncFailedText(GetPassedOverFault());
  m_sSyncTime = FormatSyncTime();
  m_sTimeBefore = kNoReadingText;
  m_sTimeAfter = kNoReadingText;
  ClosePort();
  UpdateData(FALSE);
}

// The installed clock's reading, so that the stamp agrees with the readings
// before and after, which come from the same clock.
std::string CZentrikDlg::FormatSyncTime() const {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return ::FormatSyncTime(now);
}
