#include "app/headless_commands.h"

#include "app/exit_codes.h"
#include "app/message_queue.h"
#include "framework/message_box.h"
#include "nmea/capture_scan.h"
#include "nmea/sync_result.h"
#include "nmea/time_sync.h"
#include "platform/system_clock.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "ui/capture_file.h"
#include "ui/result_texts.h"

#include <iomanip>
#include <set>
#include <string>

namespace {

// The serial link tells of a port it cannot open or configure in a message
// box, and then posts nothing; here the text goes to `err`, and the command
// learns that no message will come.
class CConsoleMessageBoxes {
 public:
  explicit CConsoleMessageBoxes(std::ostream& err) {
    SetMessageBoxHook([this, &err](const std::string& text, UINT) {
      err << text << "\n";
      m_bShown = true;
      return IDOK;
    });
  }
  ~CConsoleMessageBoxes() { SetMessageBoxHook(nullptr); }
  CConsoleMessageBoxes(const CConsoleMessageBoxes&) = delete;
  CConsoleMessageBoxes& operator=(const CConsoleMessageBoxes&) = delete;

  bool Shown() const { return m_bShown; }

 private:
  bool m_bShown = false;
};

// A field as the window labels it, on one line.
void PrintField(std::ostream& out, const std::string& label, const std::string& text) {
  out << std::left << std::setw(18) << label << text << "\n";
}

// A multi-line field under its label, ending with a line end of its own.
void PrintBlock(std::ostream& out, const std::string& label, const std::string& text) {
  out << label << "\n" << text;
  if (!text.empty() && !text.ends_with('\n')) out << "\n";
}

// The time stamp by the installed clock, as the window makes it.
std::string SyncTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FormatSyncTime(now);
}

int ExitCodeForResult(int result) {
  switch (result) {
    case SYNC_OK: return EXIT_OK;
    case SYNC_CHECKSUM_ERROR: return EXIT_CHECKSUM_ERROR;
    case SYNC_OK_CHECKSUM_IGNORED: return EXIT_CHECKSUM_IGNORED;
    default: return EXIT_SET_TIME_ERROR;
  }
}

}  // namespace

int RunSyncOnce(const HeadlessSettings& settings, std::ostream& out, std::ostream& err) {
  const CConsoleMessageBoxes boxes(err);
  CMessageQueue window;
  CTimeSync timeSync;
  PrintField(out, "Last status:", kManualSyncStartText);
  out.flush();
  timeSync.StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (boxes.Shown()) return EXIT_PORT_ERROR;

  if (window.WaitForMessage() != WM_PORT_SYNC_FOUND) {
    const TimeSentenceFault passedOver = GetPassedOverFault();
    ClosePort();
    PrintField(out, "Last status:", SyncFailedText(passedOver));
    PrintField(out, "Synchronized at:", SyncTime());
    PrintField(out, "Time before:", kNoReadingText);
    PrintField(out, "Time after:", kNoReadingText);
    return EXIT_FAILED;
  }
  const int result = timeSync.Synchronize(settings.zdaMode);
  const std::string sentence = GetFoundSentence();
  ClosePort();
  if (!timeSync.GetTimingNote().empty()) err << "Zentrik: " << timeSync.GetTimingNote() << "\n";
  const SyncResultTexts texts = DescribeSyncResult(result, timeSync.GetTimeBefore(), timeSync.GetTimeAfter());
  PrintField(out, "Last status:", texts.status);
  PrintField(out, "Synchronized at:", SyncTime());
  PrintField(out, "Time before:", texts.timeBefore);
  PrintField(out, "Time after:", texts.timeAfter);
  PrintField(out, "Buffer content:", sentence);
  // No capture was listed in this run, so only the sentence can tell.
  PrintField(out, "$PGZDA detected:", ZdaDetectedText(IsZdaDetected("", sentence)));
  return ExitCodeForResult(result);
}

int RunReadPort(const HeadlessSettings& settings, std::ostream& out, std::ostream& err) {
  const CConsoleMessageBoxes boxes(err);
  CMessageQueue window;
  PrintBlock(out, "Buffer content:", kPortReadingNotice);
  out.flush();
  StartMonitorRead(settings.port, settings.lineParams, settings.bufferSize, &window);
  if (boxes.Shown()) return EXIT_PORT_ERROR;

  if (window.WaitForMessage() != WM_PORT_MONITOR_DONE) {
    ClosePort();
    err << "The port " << settings.port << " could not be read.\n";
    return EXIT_FAILED;
  }
  const std::string text = GetReceivedText();
  const int bytesReceived = GetBytesReceived();
  ClosePort();

  std::set<std::string> kinds;
  const int errors = ChecksumErrorPercent(TallyCapture(text, MonitorPrefixes(), kinds));
  const std::string kindList = FormatKindList(kinds);
  const std::string shown = FormatCaptureHeader(bytesReceived) + text;
  PrintBlock(out, "Buffer content:", shown);
  PrintBlock(out, "Detected commands:", kindList);
  PrintField(out, "Errors:", std::to_string(errors) + " %");
  PrintField(out, "$PGZDA detected:", ZdaDetectedText(IsZdaDetected(kindList, text)));

  if (!settings.saveFile) return EXIT_OK;
  if (!SaveCaptureFile(*settings.saveFile, shown)) {
    err << SaveFailedText(*settings.saveFile) << "\n";
    return EXIT_SAVE_ERROR;
  }
  out << SavedToFileText(*settings.saveFile) << "\n";
  return EXIT_OK;
}
