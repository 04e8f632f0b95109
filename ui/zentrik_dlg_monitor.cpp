// The NMEA monitor: capturing one buffer of the port's text, analysing it
// and saving what the buffer field shows.
#include "ui/zentrik_dlg.h"

#include "framework/message_box.h"
#include "nmea/capture_scan.h"
#include "report/capture_file.h"
#include "report/result_texts.h"
#include "serial/serial_link.h"
#include "settings/options.h"

// The boxes are read as they stand; nothing is stored. The list, the error
// share and the ZDA field keep their values until the capture comes.
void CZentrikDlg::OnReadPort() {
  const std::string sLineParams = FormatLineParams();
  m_sMonitorPort = ChosenPort();
  StartMonitorRead(m_sMonitorPort, sLineParams, m_cbBuffSize.GetSelectedValue(), GetSafeHwnd());
  ShowPortFailure(m_sMonitorPort);
  m_sBuffer = kPortReadingNotice;
  UpdateData(FALSE);
}

// The analysis sees the received text alone; the header goes on top after.
// The byte count includes whatever followed a NUL, which the text does not.
void CZentrikDlg::OnMonitorDone() {
  ShowCapture();
  UpdateData(FALSE);
  ClosePort();
}

// A port that fails during the read (a receiver unplugged) costs nothing it
// sent before: that part is shown and analysed as a capture, and a line
// under it tells what happened.
void CZentrikDlg::OnMonitorFailed() {
  ShowCapture();
  if (!m_sBuffer.ends_with('\n')) m_sBuffer += "\r\n";
  m_sBuffer += PortFailedText(m_sMonitorPort) + "\r\n";
  UpdateData(FALSE);
  ClosePort();
}

void CZentrikDlg::ShowCapture() {
  m_sBuffer = GetReceivedText();
  ScanCapture();
  BuildCommandList();
  m_sZDADetected = ZdaDetectedText(IsZdaDetected());
  m_sBuffer = FormatCaptureHeader(GetBytesReceived()) + m_sBuffer;
}

void CZentrikDlg::ScanCapture() {
  m_nErrors = ChecksumErrorPercent(TallyCapture(m_sBuffer, m_saPrefixes, m_setCommands));
}

void CZentrikDlg::BuildCommandList() { m_sCommands = FormatKindList(m_setCommands); }

// Saves the field as last exchanged, not the edit box: text typed into the
// box reaches the file only after a command that reads the controls.
void CZentrikDlg::OnSaveToFile() {
  const std::string& sPath = theOptions.GetSaveFile();
  AfxMessageBox(SaveCaptureFile(sPath, m_sBuffer) ? SavedToFileText(sPath) : SaveFailedText(sPath), MB_OK);
}
