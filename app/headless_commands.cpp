#include "app/headless_commands.h"

#include "app/exit_codes.h"
#include "app/waiting_command.h"
#include "nmea/capture_scan.h"
#include "platform/clock_right_advice.h"
#include "platform/competing_time_service.h"
#include "platform/system_clock.h"
#include "platform/system_log.h"
#include "platform/system_time_conversion.h"
#include "report/capture_file.h"
#include "report/json_writer.h"
#include "report/result_texts.h"
#include "report/visible_bytes.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sync/sync_history.h"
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

// Every synchronisation leaves its line in the history; one that cannot be
// written is said on `err`, and the result stands.
void Record(const HeadlessSettings& settings, const char* result, const std::optional<std::chrono::milliseconds>& step,
            const std::optional<std::chrono::milliseconds>& mayBeLate, std::ostream& err) {
  if (settings.historyFile.empty()) return;
  SYSTEMTIME now;
  GetSystemTime(&now);
  SyncRecord record{ToClockMoment(now), settings.port, settings.sentence, result, std::nullopt, std::nullopt};
  if (step) record.stepMs = step->count();
  if (mayBeLate) record.mayBeLateMs = mayBeLate->count();
  if (const auto failure = AppendSyncRecord(record, settings.historyFile)) {
    err << "Zentrik: the history could not be written: " << *failure << "\n";
  }
}

// A run through a gpsd with several receivers says which one it read.
void NoteReceiverChoice(std::ostream& err) {
  if (const auto& choice = GetReceiverChoice()) err << "Zentrik: " << ReceiverChoiceText(*choice) << "\n";
}

// The first line of a text of lines.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::optional<long long> Milliseconds(const std::optional<std::chrono::milliseconds>& duration) {
  if (!duration) return std::nullopt;
  return duration->count();
}

std::optional<std::string> UnlessEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// What every command's object begins with.
void BeginResult(CJsonWriter& json, const char* command, int exitCode, const std::string& port) {
  json.BeginObject().Field("command", command).Field("exit_code", exitCode).Field("port", port);
}

// A synchronisation that found no sentence to set the clock from.
std::string SyncFailedJson(const HeadlessSettings& settings, const std::string& status, const std::string& failure) {
  CJsonWriter json;
  BeginResult(json, "sync-once", EXIT_FAILED, settings.port);
  json.Field("status", status).Field("sentence_kind", settings.sentence).Field("failure", failure);
  return json.EndObject().Text();
}

std::string SyncJson(const HeadlessSettings& settings, int result, const CTimeSync& timeSync,
                     const SyncResultTexts& texts, const std::string& sentence) {
  CJsonWriter json;
  BeginResult(json, "sync-once", ExitCodeForResult(result), settings.port);
  json.Field("status", StatusWithLateness(texts.status, timeSync.GetMayBeLateBy()))
      .Field("sentence_kind", settings.sentence)
      .Field("sentence", sentence)
      .Field("clock_set", result == SYNC_OK || result == SYNC_OK_CHECKSUM_IGNORED)
      .Field("step_ms", Milliseconds(timeSync.GetClockStep()))
      .Field("may_be_late_ms", Milliseconds(timeSync.GetMayBeLateBy()))
      .Field("synchronized_at", SyncTime())
      .Field("time_before", texts.timeBefore)
      .Field("time_after", texts.timeAfter)
      .Field("zda_detected", IsZdaDetected("", sentence) != 0)
      .Field("timing_note", UnlessEmpty(timeSync.GetTimingNote()))
      .Field("failure", result == SYNC_SET_TIME_ERROR ? std::optional<std::string>(ClockRightAdvice()) : std::nullopt);
  return json.EndObject().Text();
}

}  // namespace

bool ReportPortFailure(const std::string& port, const std::optional<std::string>& failure, std::ostream& err) {
  if (!failure) return false;
  err << PortInitiationFailureText(port, *failure) << "\n";
  return true;
}

std::string PortFailureJson(const std::string& command, const std::string& port, const std::string& failure) {
  CJsonWriter json;
  BeginResult(json, command.c_str(), EXIT_PORT_ERROR, port);
  json.Field("status", FirstLine(PortInitiationFailureText(port, failure))).Field("failure", failure);
  return json.EndObject().Text();
}

int RunSyncOnce(const HeadlessSettings& settings, std::ostream& out, std::ostream& err, SyncReport report) {
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  CTimeSync timeSync;
  const bool oneLine = report == SyncReport::kOneLine;
  const bool json = report == SyncReport::kJson;
  if (const auto note = CompetingTimeServiceNote()) err << "Zentrik: " << *note << "\n";
  if (report == SyncReport::kFields) {
    PrintField(out, "Last status:", kManualSyncStartText);
    out.flush();
  }
  StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (const std::optional<std::string> failure = GetPortFailure()) {
    if (json) out << PortFailureJson("sync-once", settings.port, *failure) << "\n";
    ReportPortFailure(settings.port, failure, err);
    // A log reads the failure in the same one line as every other result.
    if (oneLine) {
      const std::string line = PortInitiationFailureText(settings.port, "") + " " + *failure;
      out << line << "\n";
      AddToSystemLog(line, true);
    }
    Record(settings, kHistoryPortError, std::nullopt, std::nullopt, err);
    return EXIT_PORT_ERROR;
  }

  const std::optional<UINT> message = window.WaitForRunEnd(Deadline(settings));
  if (message == WM_CLOSE) {
    ClosePort();
    return EXIT_FAILED;
  }
  if (message != WM_PORT_SYNC_FOUND) {
    // Stopped first: a reader still at work is still gathering what it saw.
    ClosePort();
    NoteReceiverChoice(err);
    const SyncFailure& failure = GetSyncFailure();
    const std::string failureLine = SyncFailureLine(failure, message ? 0 : settings.timeoutSeconds);
    if (json) {
      out << SyncFailedJson(settings, SyncFailedText(failure), failureLine) << "\n";
    } else if (oneLine) {
      out << SyncFailedText(failure) << "\n";
      AddToSystemLog(SyncFailedText(failure), true);
    } else {
      PrintField(out, "Last status:", SyncFailedText(failure));
      PrintField(out, "Synchronized at:", SyncTime());
      PrintField(out, "Time before:", kNoReadingText);
      PrintField(out, "Time after:", kNoReadingText);
    }
    err << failureLine << "\n";
    Record(settings, kHistoryFailed, std::nullopt, std::nullopt, err);
    return EXIT_FAILED;
  }
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ClosePort();
  const int result = timeSync.Synchronize(found.value(), settings.zdaMode, settings.ignoreChecksumError,
                                          settings.receiverDelay);
  const std::string& sentence = found.value().sentence;
  NoteReceiverChoice(err);
  const SyncResultTexts texts = DescribeSyncResult(result, timeSync.GetTimeBefore(), timeSync.GetTimeAfter());
  if (json) {
    out << SyncJson(settings, result, timeSync, texts, sentence) << "\n";
    if (!timeSync.GetTimingNote().empty()) err << "Zentrik: " << timeSync.GetTimingNote() << "\n";
  } else if (oneLine) {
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
  Record(settings, HistoryResultWord(result), timeSync.GetClockStep(), timeSync.GetMayBeLateBy(), err);
  return ExitCodeForResult(result);
}

namespace {

// What a capture gave, for either form.
struct CaptureResult {
  int exitCode = EXIT_OK;
  int bytesReceived = 0;
  std::string text;  // the bytes as they came
  std::set<std::string> kinds;
  int errorPercent = 0;
  bool zdaDetected = false;
  std::optional<std::string> failure;  // the line on standard error
  std::optional<std::string> savedTo;
};

std::string CaptureJson(const HeadlessSettings& settings, const CaptureResult& capture) {
  CJsonWriter json;
  BeginResult(json, "read-port", capture.exitCode, settings.port);
  json.Field("bytes_received", capture.bytesReceived)
      .Field("buffer_size", settings.bufferSize)
      // As the window shows them: every byte that is not text as \xNN.
      .Field("capture", VisibleBytes(capture.text))
      .Field("kinds", std::vector<std::string>(capture.kinds.begin(), capture.kinds.end()))
      .Field("checksum_error_percent", capture.errorPercent)
      .Field("zda_detected", capture.zdaDetected)
      .Field("saved_to", capture.savedTo)
      .Field("failure", capture.failure);
  return json.EndObject().Text();
}

}  // namespace

int RunReadPort(const HeadlessSettings& settings, std::ostream& out, std::ostream& err, ResultForm form) {
  const bool json = form == ResultForm::kJson;
  CMessageQueue window;
  std::optional<CWaitingCommand> waiting(std::in_place, window);
  if (!json) {
    PrintBlock(out, "Buffer content:", kPortReadingNotice);
    out.flush();
  }
  const std::chrono::seconds timeout(settings.timeoutSeconds);
  StartMonitorRead(settings.port, settings.lineParams, settings.bufferSize, &window, timeout);
  if (const std::optional<std::string>& failure = GetPortFailure()) {
    if (json) out << PortFailureJson("read-port", settings.port, *failure) << "\n";
    ReportPortFailure(settings.port, failure, err);
    return EXIT_PORT_ERROR;
  }

  // The capture ends itself by its time limit; a reader that does not (a
  // port that never returns from a read) is stopped a little after it.
  constexpr std::chrono::seconds kReaderGrace{5};
  const std::optional<UINT> message = window.WaitForRunEnd(Deadline(settings) + kReaderGrace);
  if (message == WM_CLOSE) {
    ClosePort();
    return EXIT_FAILED;
  }
  if (!message) StopReader();
  CaptureResult capture;
  capture.text = GetReceivedText();
  capture.bytesReceived = GetBytesReceived();
  ClosePort();
  NoteReceiverChoice(err);
  const bool failed = message == WM_PORT_MONITOR_FAILED;
  // A read may end by a time limit with nothing: no capture to show or keep.
  if (capture.bytesReceived == 0 && !failed) {
    capture.exitCode = EXIT_FAILED;
    capture.failure = "The port " + settings.port + " sent nothing within " + std::to_string(settings.timeoutSeconds) +
                      " s.";
    if (json) out << CaptureJson(settings, capture) << "\n";
    err << *capture.failure << "\n";
    return EXIT_FAILED;
  }

  capture.errorPercent = ChecksumErrorPercent(TallyCapture(capture.text, MonitorPrefixes(), capture.kinds));
  const std::string kindList = FormatKindList(capture.kinds);
  capture.zdaDetected = IsZdaDetected(kindList, capture.text) != 0;
  // Shown as the window shows it; saved as it came.
  const std::string shown = FormatCaptureHeader(capture.bytesReceived) + capture.text;
  if (!json) {
    PrintBlock(out, "Buffer content:", VisibleBytes(shown));
    PrintBlock(out, "Detected commands:", kindList);
    PrintField(out, "Errors:", std::to_string(capture.errorPercent) + " %");
    PrintField(out, "$PGZDA detected:", ZdaDetectedText(capture.zdaDetected ? 1 : 0));
  }
  // A capture cut short by the time limit or by the port is kept, but the
  // command says so and fails.
  if (failed) {
    capture.failure = PortFailedText(settings.port);
  } else if (capture.bytesReceived < settings.bufferSize) {
    capture.failure =
        ShortCaptureText(settings.port, capture.bytesReceived, settings.bufferSize, settings.timeoutSeconds);
  }
  if (capture.failure) {
    err << *capture.failure << "\n";
    capture.exitCode = EXIT_FAILED;
  }

  if (settings.saveFile) {
    // No port is held any more: a signal may end the process at once.
    waiting.reset();
    if (const auto failure = SaveCaptureFile(*settings.saveFile, shown, Deadline(settings))) {
      const std::string saveFailed = SaveFailedText(*settings.saveFile, *failure);
      err << saveFailed << "\n";
      capture.exitCode = EXIT_SAVE_ERROR;
      capture.failure = saveFailed;
    } else {
      capture.savedTo = *settings.saveFile;
      if (!json) out << SavedToFileText(*settings.saveFile) << "\n";
    }
  }
  if (json) out << CaptureJson(settings, capture) << "\n";
  return capture.exitCode;
}
