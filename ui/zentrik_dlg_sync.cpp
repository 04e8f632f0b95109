// Synchronisation: starting a read from "Sync Now" or the timer, and showing
// what the reader found.
#include "ui/zentrik_dlg.h"

#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/time_zone_rule.h"
#include "report/history_report.h"
#include "report/product_title.h"
#include "report/result_texts.h"
#include "report/tray_tip.h"
#include "serial/serial_link.h"
#include "settings/options.h"
#include "sync/sync_history.h"
#include "sync/sync_result.h"
#include "ui/history_dlg.h"
#include "ui/tray_icon.h"

#include <algorithm>
#include <iostream>
#include <utility>

// What the user set takes effect and is stored before the read starts; a
// typed port that names no port starts nothing.
void CZentrikDlg::OnSyncNow() {
  UpdateData(TRUE);
  if (StoreSettings() == FALSE) return;
  StartSync(kManualSyncStartText, true);
}

// The timer uses the boxes as they stand, stored or not.
void CZentrikDlg::OnSyncTimer(UINT_PTR nIDEvent) {
  UpdateData(TRUE);
  StartSync(kAutoSyncStartText, false);
  CWnd::OnTimer(nIDEvent);
}

// A start the link refuses, because a run is still open, shows its start
// text all the same: a synchronisation already open reports as usual, and
// one refused because a capture holds the port starts when the capture ends.
// The start text is shown before the read starts: a port that fails to open
// shows a box, and the ticks handled while it is open may finish a
// synchronisation whose result must not be overwritten by this start's text
// once the box closes.
void CZentrikDlg::StartSync(const char* szStartText, bool bAskedByUser) {
  // A search holds the ports it listens to; the synchronisation starts at
  // its end, on the port it found.
  if (m_pSearch) {
    m_szSyncAfterCapture = szStartText;
    m_bSyncAfterCaptureAsked = bAskedByUser;
    return;
  }
  const std::string sLineParams = FormatLineParams();
  m_sStatus = szStartText;
  UpdateData(FALSE);
  const std::string sPort = ChosenPort();
  const std::string sKind = m_cbTimeCmd.GetSelectedText();
  const int nStarted = StartSyncRead(sKind, sPort, sLineParams, GetSafeHwnd());
  if (nStarted != 0) {
    m_sSyncPort = sPort;
    m_sSyncKind = sKind;
  }
  if (nStarted == 0 && m_bCaptureRunning) {
    m_szSyncAfterCapture = szStartText;
    m_bSyncAfterCaptureAsked = bAskedByUser;
  }
  if (const std::optional<std::string>& failure = GetPortFailure()) {
    OnSyncPortFailed(PortInitiationFailureText(sPort, *failure), bAskedByUser);
  }
}

// A port that could not be had is the start's result: the status says so
// with the reason, as the command line does. The box comes on top only where
// it is news: a shown window, no box of its own open, and a failure that was
// not told since the last success (or one the user asked for with "Sync
// Now"). A hidden window tells it beside the tray icon instead.
void CZentrikDlg::OnSyncPortFailed(const std::string& sFailure, bool bAskedByUser) {
  std::string sReason = sFailure;
  std::ranges::replace(sReason, '\n', ' ');
  const std::string sStatus = std::string(kSyncFailedText) + " " + sReason;
  const bool bNews = bAskedByUser || sStatus != m_sFailureTold;
  ShowResult(sStatus, true);
  ClearStaleResult();
  UpdateData(FALSE);
  RecordInHistory(kHistoryPortError, std::nullopt, std::nullopt);
  if (IsWindowVisible() != FALSE && bNews) {
    m_sFailureTold = sStatus;
    TellInBox(sFailure, MB_OK);
  }
}

// A capture's port that could not be had: the box, unless one of the
// window's is open.
void CZentrikDlg::ShowPortFailure(const std::string& sPort) {
  if (const std::optional<std::string>& failure = GetPortFailure()) {
    TellInBox(PortInitiationFailureText(sPort, *failure), MB_OK);
  }
}

// The found sentence replaces whatever the buffer field showed; the link
// hands it over once, before ClosePort. A message of a run that was closed
// before it came (the exit sequence, a capture's stop) finds nothing, and
// sets nothing.
void CZentrikDlg::OnSyncFound() {
  const std::optional<FoundBurst> found = TakeFoundBurst();
  if (!found) return;
  const int nResult = m_TimeSync.Synchronize(*found, m_nZDAType, theOptions.GetIgnorCheckSumError() != 0,
                                             theOptions.GetReceiverDelay());
  const SyncResultTexts texts = DescribeSyncResult(nResult, m_TimeSync.GetTimeBefore(), m_TimeSync.GetTimeAfter());
  const bool bSet = nResult == SYNC_OK || nResult == SYNC_OK_CHECKSUM_IGNORED;
  const std::string sStatus = bSet ? StatusWithStep(texts.status, m_TimeSync.GetClockStep()) : texts.status;
  if (nResult == SYNC_SET_TIME_ERROR) {
    ShowRefusal(StatusWithLateness(sStatus, m_TimeSync.GetMayBeLateBy()));
  } else {
    ShowResult(StatusWithLateness(sStatus, m_TimeSync.GetMayBeLateBy()), !bSet);
  }
  RecordInHistory(HistoryResultWord(nResult), m_TimeSync.GetClockStep(), m_TimeSync.GetMayBeLateBy());
  m_sTimeBefore = texts.timeBefore;
  m_sTimeAfter = texts.timeAfter;
  ShowInBuffer(found->sentence);
  m_bBufferShowsSentence = true;
  m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  ClosePort();
  UpdateData(FALSE);
}

// Nothing of an earlier result stays beside this one: no sentence in the
// buffer, no readings. The status says why when sentences came that held no
// true time.
void CZentrikDlg::OnSyncFailed() {
  ShowResult(SyncFailedText(GetSyncFailure()), true);
  RecordInHistory(kHistoryFailed, std::nullopt, std::nullopt);
  ClearStaleResult();
  ClosePort();
  UpdateData(FALSE);
}

// A capture in the buffer is the user's, not a result, and stays.
void CZentrikDlg::ClearStaleResult() {
  m_sTimeBefore = kNoReadingText;
  m_sTimeAfter = kNoReadingText;
  if (m_bBufferShowsSentence) {
    ShowInBuffer("");
    m_bBufferShowsSentence = false;
    m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  }
}

// The time stamp is the installed clock's reading, so that it agrees with
// the readings before and after, which come from the same clock.
void CZentrikDlg::ShowResult(const std::string& sStatus, bool bFailed) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // "Synchronized at:" names when the clock was set: a failure set nothing.
  ShowResultParts(sStatus, bFailed ? std::string() : FormatSyncTime(now), FormatTrayTip(sStatus, now), bFailed,
                  sStatus);
}

// A hidden window tells of a failure beside the tray icon, once until a
// synchronisation succeeds, so that a receiver that stays away all night
// does not notify at every tick.
void CZentrikDlg::ShowResultParts(const std::string& sStatus, const std::string& sSyncTime, const std::string& sTip,
                                  bool bFailed, const std::string& sFailureTold) {
  m_sStatus = sStatus;
  m_sSyncTime = sSyncTime;
  theTrayIcon.SetTip(sTip);
  theTrayIcon.SetState(bFailed ? TrayState::kFailed : TrayState::kOk);
  if (!bFailed) {
    m_sFailureTold.clear();
  } else if (IsWindowVisible() == FALSE && sFailureTold != m_sFailureTold) {
    m_sFailureTold = sFailureTold;
    theTrayIcon.ShowBalloon(kProductTitle, sStatus, NIIF_ERROR);
  }
}

// A standard account's own synchronisation is refused at every tick while
// the boot task keeps the clock: the boot task's result is the one that
// counts, failed or not, and "Synchronized at:" is when it set the clock.
// The tip keeps within its 127 characters with the refusal's first
// sentence alone; a failure of the boot task is told once for each kind
// of failure, not again at each of its runs.
void CZentrikDlg::ShowRefusal(const std::string& sRefusal) {
  const std::vector<SyncRecord> bootTask = ReadSyncHistory(m_sBootTaskHistoryFile);
  if (bootTask.empty()) {
    ShowResult(sRefusal, true);
    return;
  }
  const SyncRecord& last = bootTask.back();
  SYSTEMTIME now;
  GetLocalTime(&now);
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  const SYSTEMTIME madeAt = ToLocalReading(zone, last.at);
  const std::string sBootTask = BootTaskResultText(last, madeAt, now);
  const bool bKept = last.SetTheClock();
  const std::size_t nFirstEnd = sRefusal.find(". ");
  const std::string sFirstSentence = nFirstEnd == std::string::npos ? sRefusal : sRefusal.substr(0, nFirstEnd + 1);
  ShowResultParts(sRefusal + " " + sBootTask, bKept ? FormatSyncTime(madeAt) : std::string(),
                  FormatTrayTip(sFirstSentence + " " + sBootTask, now), !bKept,
                  sRefusal + " " + HistoryResultStatus(last));
}

void CZentrikDlg::ShowSyncProgress(const SyncFailure& seen) {
  m_sStatus = SyncProgressText(seen);
  GetDlgItem(IDC_STATUS)->SetWindowText(m_sStatus);
  theTrayIcon.SetTip(m_sStatus);
}

// The time is the installed clock's, after the synchronisation: the
// computer's own, or the simulated clock of the tests. A history that
// cannot be written is said once on standard error; the result stands.
void CZentrikDlg::RecordInHistory(const char* szResult, const std::optional<std::chrono::milliseconds>& step,
                                  const std::optional<std::chrono::milliseconds>& mayBeLate) {
  if (m_sHistoryFile.empty() || !m_bRecordHistory) return;
  SYSTEMTIME now;
  GetSystemTime(&now);
  SyncRecord record{ToClockMoment(now), m_sSyncPort, m_sSyncKind, szResult, std::nullopt, std::nullopt};
  if (step) record.stepMs = step->count();
  if (mayBeLate) record.mayBeLateMs = mayBeLate->count();
  if (const auto failure = AppendSyncRecord(record, m_sHistoryFile)) {
    if (!std::exchange(m_bHistoryFailureTold, true)) {
      std::cerr << "Zentrik: the history could not be written: " << *failure << "\n";
    }
  }
  if (m_pHistoryDlg != nullptr && m_pHistoryDlg->IsWindowVisible() != FALSE) {
    m_pHistoryDlg->Refresh(theOptions.GetEvery());
  }
}
