#include "app/headless_commands.h"

#include "app/exit_codes.h"
#include "app/waiting_command.h"
#include "nmea/capture_scan.h"
#include "platform/clock_right_advice.h"
#include "platform/competing_time_service.h"
#include "platform/system_clock.h"
#include "platform/system_log.h"
#include "report/capture_file.h"
#include "report/result_texts.h"
#include "report/visible_bytes.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sync/sync_result.h"
#include "sync/time_sync.h"

#include <chrono>
#include <iomanip>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace {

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

std::chrono::steady_clock::time_point Deadline(const HeadlessSettings& settings) {
  return std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds);
}

// For a log: "Synchronization OK. Clock set by +153 ms ($GPRMC on
// /dev/ttyUSB0).", the status saying how late a clock timed from a
// sentence's end may be, and the timing note, if any, after it.
std::string OneLineResult(int result, const CTimeSync& timeSync, const HeadlessSettings& settings) {
  std::ostringstream line;
  line << StatusWithLateness(DescribeSyncResult(result, "", "").status, timeSync.GetMayBeLateBy());
  if (const std::optional<std::chrono::milliseconds> step = timeSync.GetClockStep()) {
    line << (result == SYNC_SET_TIME_ERROR ? " Clock not set; it would have moved by " : " Clock set by ")
         << std::showpos << step->count() << std::noshowpos << " ms";
  }
  line << " (" << settings.sentence << " on " << settings.port << ").";
  if (!timeSync.GetTimingNote().empty()) line << " " << timeSync.GetTimingNote();
  return line.str();
}

int ExitCodeForResult(int result) {
  switch (result) {
    case SYNC_OK: return EXIT_OK;
    case SYNC_CHECKSUM_ERROR: return EXIT_CHECKSUM_ERROR;
    case SYNC_OK_CHECKSUM_IGNORED: return EXIT_CHECKSUM_IGNORED;
    default: return EXIT_SET_TIME_ERROR;
  }
}

// A run through a gpsd with several receivers says which one it read.
void NoteReceiverChoice(std::ostream& err) {
  if (const auto& choice = GetReceiverChoice()) err << "Zentrik: " << ReceiverChoiceText(*choice) << "\n";
}

}  // namespace

bool ReportPortFailure(const std::string& port, const std::optional<std::string>& failure, std::ostream& err) {
  if (!failure) return false;
  err << PortInitiationFailureText(port, *failure) << "\n";
  return true;
}

int RunSyncOnce(const HeadlessSettings& settings, std::ostream& out, std::ostream& err, SyncReport report) {
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  CTimeSync timeSync;
  const bool oneLine = report == SyncReport::kOneLine;
  if (const auto note = CompetingTimeServiceNote()) err << "Zentrik: " << *note << "\n";
  if (!oneLine) {
    PrintField(out, "Last status:", kManualSyncStartText);
    out.flush();
  }
  StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (const std::optional<std::string> failure = GetPortFailure()) {
    ReportPortFailure(settings.port, failure, err);
    // A log reads the failure in the same one line as every other result.
    if (oneLine) {
      const std::string line = PortInitiationFailureText(settings.port, "") + " " + *failure;
      out << line << "\n";
      AddToSystemLog(line, true);
    }
    return EXIT_PORT_ERROR;
  }

  const std::optional<UINT> message = window.WaitForMessage(Deadline(settings));
  if (message == WM_CLOSE) {
    ClosePort();
    return EXIT_FAILED;
  }
  if (message != WM_PORT_SYNC_FOUND) {
    // Stopped first: a reader still at work is still gathering what it saw.
    ClosePort();
    NoteReceiverChoice(err);
    const SyncFailure& failure = GetSyncFailure();
    if (oneLine) {
      out << SyncFailedText(failure) << "\n";
      AddToSystemLog(SyncFailedText(failure), true);
    } else {
      PrintField(out, "Last status:", SyncFailedText(failure));
      PrintField(out, "Synchronized at:", SyncTime());
      PrintField(out, "Time before:", kNoReadingText);
      PrintField(out, "Time after:", kNoReadingText);
    }
    err << SyncFailureLine(failure, message ? 0 : settings.timeoutSeconds) << "\n";
    return EXIT_FAILED;
  }
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ClosePort();
  const int result = timeSync.Synchronize(found.value(), settings.zdaMode, settings.ignoreChecksumError,
                                          settings.receiverDelay);
  const std::string& sentence = found.value().sentence;
  NoteReceiverChoice(err);
  const SyncResultTexts texts = DescribeSyncResult(result, timeSync.GetTimeBefore(), timeSync.GetTimeAfter());
  if (oneLine) {
    const std::string line = OneLineResult(result, timeSync, settings);
    out << line << "\n";
    AddToSystemLog(line, result == SYNC_CHECKSUM_ERROR || result == SYNC_SET_TIME_ERROR);
  } else {
    if (!timeSync.GetTimingNote().empty()) err << "Zentrik: " << timeSync.GetTimingNote() << "\n";
    PrintField(out, "Last status:", StatusWithLateness(texts.status, timeSync.GetMayBeLateBy()));
    PrintField(out, "Synchronized at:", SyncTime());
    PrintField(out, "Time before:", texts.timeBefore);
    PrintField(out, "Time after:", texts.timeAfter);
    PrintField(out, "Buffer content:", sentence);
    // No capture was listed in this run, so only the sentence can tell.
    PrintField(out, "$PGZDA detected:", ZdaDetectedText(IsZdaDetected("", sentence)));
  }
  if (result == SYNC_SET_TIME_ERROR) err << "Zentrik: " << ClockRightAdvice() << "\n";
  return ExitCodeForResult(result);
}

int RunReadPort(const HeadlessSettings& settings, std::ostream& out, std::ostream& err) {
  CMessageQueue window;
  std::optional<CWaitingCommand> waiting(std::in_place, window);
  PrintBlock(out, "Buffer content:", kPortReadingNotice);
  out.flush();
  StartMonitorRead(settings.port, settings.lineParams, settings.bufferSize, &window);
  if (ReportPortFailure(settings.port, GetPortFailure(), err)) return EXIT_PORT_ERROR;

  const std::optional<UINT> message = window.WaitForMessage(Deadline(settings));
  if (message == WM_CLOSE) {
    ClosePort();
    return EXIT_FAILED;
  }
  // The command's own time limit stops the read; what came before it is
  // shown and saved all the same, as a short capture.
  if (!message) StopReader();
  const std::string text = GetReceivedText();
  const int bytesReceived = GetBytesReceived();
  ClosePort();
  NoteReceiverChoice(err);
  // A read may end by a time limit with nothing: no capture to show or keep.
  if (bytesReceived == 0 && message != WM_PORT_MONITOR_FAILED) {
    err << "The port " << settings.port << " sent nothing"
        << (message ? "" : " within " + std::to_string(settings.timeoutSeconds) + " s") << ".\n";
    return EXIT_FAILED;
  }

  std::set<std::string> kinds;
  const int errors = ChecksumErrorPercent(TallyCapture(text, MonitorPrefixes(), kinds));
  const std::string kindList = FormatKindList(kinds);
  // Shown as the window shows it; saved as it came.
  const std::string capture = FormatCaptureHeader(bytesReceived) + text;
  PrintBlock(out, "Buffer content:", VisibleBytes(capture));
  PrintBlock(out, "Detected commands:", kindList);
  PrintField(out, "Errors:", std::to_string(errors) + " %");
  PrintField(out, "$PGZDA detected:", ZdaDetectedText(IsZdaDetected(kindList, text)));
  // A capture cut short by the time limit or by the port is kept, but the
  // command says so and fails.
  int code = EXIT_OK;
  if (!message) {
    err << "The port " << settings.port << " sent " << bytesReceived << " of " << settings.bufferSize
        << " bytes within " << settings.timeoutSeconds << " s: the capture is short.\n";
    code = EXIT_FAILED;
  } else if (*message != WM_PORT_MONITOR_DONE) {
    err << PortFailedText(settings.port) << "\n";
    code = EXIT_FAILED;
  }

  if (!settings.saveFile) return code;
  // No port is held any more: a signal may end the process at once.
  waiting.reset();
  if (const auto failure = SaveCaptureFile(*settings.saveFile, capture, Deadline(settings))) {
    err << SaveFailedText(*settings.saveFile, *failure) << "\n";
    return EXIT_SAVE_ERROR;
  }
  out << SavedToFileText(*settings.saveFile) << "\n";
  return code;
}
