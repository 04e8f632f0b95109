// The NMEA monitor: capturing one buffer of the port's text, analysing it
// and saving what the buffer field shows.
#include "ui/zentrik_dlg.h"

#include "framework/message_box.h"
#include "nmea/capture_scan.h"
#include "report/capture_file.h"
#include "report/receiver_search_texts.h"
#include "report/result_texts.h"
#include "report/visible_bytes.h"
#include "serial/capture_timeout.h"
#include "serial/serial_link.h"
#include "settings/options.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

// The boxes are read as they stand; nothing is stored. A new capture starts
// with no kinds, errors or ZDA answer of an earlier one. Pressed while its
// capture runs, "Read Port" stops it instead; while a search for the
// receiver runs, a box says it did not start.
void CZentrikDlg::OnReadPort() {
  if (m_bCaptureRunning) {
    StopCapture();
    return;
  }
  // The search listens to the ports, the chosen one among them.
  if (m_pSearch) {
    TellInBox(kCaptureRefusedText, MB_ICONEXCLAMATION);
    return;
  }
  const std::string sLineParams = FormatLineParams();
  m_sMonitorPort = ChosenPort();
  const bool bRunWasOpen = IsRunOpen();
  m_nCaptureSize = m_cbBuffSize.GetSelectedValue();
  m_nCaptureTimeout = DefaultCaptureTimeoutSeconds(m_nCaptureSize, sLineParams);
  StartMonitorRead(m_sMonitorPort, sLineParams, m_nCaptureSize, GetSafeHwnd(), std::chrono::seconds(m_nCaptureTimeout));
  m_bCaptureRunning = !bRunWasOpen && IsRunOpen();
  ShowPortFailure(m_sMonitorPort);
  ShowInBuffer(kPortReadingNotice);
  if (m_bCaptureRunning) {
    m_setCommands.clear();
    BuildCommandList();
    m_nErrors = 0;
    m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  }
  UpdateData(FALSE);
}

// The bytes so far become the capture, as if its size had been reached.
void CZentrikDlg::StopCapture() {
  StopReader();
  ShowCapture();
  UpdateData(FALSE);
  EndCapture();
}

// Only the field that shows it changes: an exchange would put the fields
// back over what the user is typing elsewhere, several times a second.
void CZentrikDlg::OnReadProgress() {
  const std::optional<ReadProgress> progress = TakeReadProgress();
  if (!progress) return;
  if (progress->seen) {
    ShowSyncProgress(*progress->seen);
    return;
  }
  if (!m_bCaptureRunning) return;
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(progress->timeout - progress->waited);
  const int nLeft = static_cast<int>(std::max<std::chrono::seconds::rep>(left.count(), 0));
  ShowInBuffer(std::string(kPortReadingNotice) + "\r\n" +
               CaptureProgressText(static_cast<int>(progress->bytes.size()), progress->wanted, nLeft) + "\r\n" +
               progress->bytes);
  GetDlgItem(IDC_BUFFER)->SetWindowText(m_sBuffer);
}

// The analysis sees the received bytes alone; the header goes on top after.
// A capture that its time limit ended early says so under what came.
void CZentrikDlg::OnMonitorDone() {
  ShowCapture();
  if (GetBytesReceived() < m_nCaptureSize) {
    std::string bytes = m_sBufferBytes;
    if (!bytes.ends_with('\n')) bytes += "\r\n";
    ShowInBuffer(bytes + ShortCaptureText(m_sMonitorPort, GetBytesReceived(), m_nCaptureSize, m_nCaptureTimeout) +
                 "\r\n");
  }
  UpdateData(FALSE);
  EndCapture();
}

// A port that fails during the read (a receiver unplugged) costs nothing it
// sent before: that part is shown and analysed as a capture, and a line
// under it tells what happened.
void CZentrikDlg::OnMonitorFailed() {
  ShowCapture();
  std::string bytes = m_sBufferBytes;
  if (!bytes.ends_with('\n')) bytes += "\r\n";
  ShowInBuffer(bytes + PortFailedText(m_sMonitorPort) + "\r\n");
  UpdateData(FALSE);
  EndCapture();
}

// The port is free again: a synchronisation that came while the capture held
// it starts now.
void CZentrikDlg::EndCapture() {
  ClosePort();
  m_bCaptureRunning = false;
  if (const char* szStartText = std::exchange(m_szSyncAfterCapture, nullptr)) {
    StartSync(szStartText, m_bSyncAfterCaptureAsked);
  }
}

void CZentrikDlg::ShowCapture() {
  ShowInBuffer(GetReceivedText());
  ScanCapture();
  BuildCommandList();
  m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  ShowInBuffer(FormatCaptureHeader(GetBytesReceived()) + m_sBufferBytes);
}

void CZentrikDlg::ShowInBuffer(const std::string& bytes) {
  m_bBufferShowsSentence = false;
  m_sBufferBytes = bytes;
  m_sBuffer = VisibleBytes(bytes);
}

void CZentrikDlg::ScanCapture() {
  m_nErrors = ChecksumErrorPercent(TallyCapture(m_sBufferBytes, m_saPrefixes, m_setCommands));
}

void CZentrikDlg::BuildCommandList() { m_sCommands = FormatKindList(m_setCommands); }

// A save file that is a FIFO takes the bytes once a program reads it; the
// window waits no longer than this for one.
constexpr std::chrono::seconds kSaveToFifoWait{10};

// Saves the field as last exchanged, not the edit box: text typed into the
// box reaches the file only after a command that reads the controls. While
// the field shows what the program put there, the file gets those bytes as
// they came, binary frames and NUL bytes included, not their visible form.
void CZentrikDlg::OnSaveToFile() {
  const std::string& sPath = theOptions.GetSaveFile();
  const std::string& sBytes = m_sBuffer == VisibleBytes(m_sBufferBytes) ? m_sBufferBytes : m_sBuffer;
  const std::optional<std::string> failure =
      SaveCaptureFile(sPath, sBytes, std::chrono::steady_clock::now() + kSaveToFifoWait);
  AfxMessageBox(failure ? SaveFailedText(sPath, *failure) : SavedToFileText(sPath), MB_OK);
}
