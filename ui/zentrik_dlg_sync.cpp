// Synchronisation: starting a read from "Sync Now" or the timer, and showing
// what the reader found.
#include "ui/zentrik_dlg.h"

#include "platform/system_clock.h"
#include "serial/serial_link.h"
#include "nmea/sync_result.h"
#include "report/product_title.h"
#include "report/result_texts.h"
#include "report/tray_tip.h"
#include "ui/tray_icon.h"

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
  m_TimeSync.StartSyncRead(m_cbTimeCmd.GetSelectedText(), ChosenPort(), sLineParams, GetSafeHwnd());
}

// The found sentence replaces whatever the buffer field showed; it must be
// read before ClosePort empties it.
void CZentrikDlg::OnSyncFound() {
  const int nResult = m_TimeSync.Synchronize(m_nZDAType);
  const SyncResultTexts texts = DescribeSyncResult(nResult, m_TimeSync.GetTimeBefore(), m_TimeSync.GetTimeAfter());
  ShowResult(texts.status, nResult != SYNC_OK && nResult != SYNC_OK_CHECKSUM_IGNORED);
  m_sTimeBefore = texts.timeBefore;
  m_sTimeAfter = texts.timeAfter;
  m_sBuffer = GetFoundSentence();
  m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  ClosePort();
  UpdateData(FALSE);
}

// The buffer and ZDA fields keep what they showed. The status says why when
// sentences came that held no true time.
void CZentrikDlg::OnSyncFailed() {
  ShowResult(SyncFailedText(GetPassedOverFault()), true);
  m_sTimeBefore = kNoReadingText;
  m_sTimeAfter = kNoReadingText;
  ClosePort();
  UpdateData(FALSE);
}

// The time stamp is the installed clock's reading, so that it agrees with
// the readings before and after, which come from the same clock. A hidden
// window tells of a failure beside the tray icon, once until a
// synchronisation succeeds, so that a receiver that stays away all night
// does not notify at every tick.
void CZentrikDlg::ShowResult(const std::string& sStatus, bool bFailed) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  m_sStatus = sStatus;
  m_sSyncTime = FormatSyncTime(now);
  theTrayIcon.SetTip(FormatTrayTip(sStatus, now));
  if (!bFailed) {
    m_sFailureTold.clear();
  } else if (IsWindowVisible() == FALSE && sStatus != m_sFailureTold) {
    m_sFailureTold = sStatus;
    theTrayIcon.ShowBalloon(kProductTitle, sStatus, NIIF_ERROR);
  }
}
