#include "app/calibrate_command.h"

#include "app/exit_codes.h"
#include "app/headless_commands.h"
#include "app/waiting_command.h"
#include "nmea/receiver_delay.h"
#include "platform/clock_sync_status.h"
#include "report/json_writer.h"
#include "report/result_texts.h"
#include "serial/message_queue.h"
#include "settings/options.h"
#include "sync/delay_measurement.h"
#include "sync/time_sync.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>

namespace {

// What a calibration gave, for either form.
struct CalibrationResult {
  int exitCode = EXIT_OK;
  std::optional<DelayFigures> figures;
  int undated = 0;
  std::optional<std::chrono::milliseconds> handOverLatency;
  std::optional<int> stored;
  std::optional<std::string> failure;
};

std::string CalibrationJson(const HeadlessSettings& settings, const CalibrationResult& result) {
  CJsonWriter json;
  json.BeginObject()
      .Field("command", "calibrate")
      .Field("exit_code", result.exitCode)
      .Field("port", settings.port)
      .Field("sentence_kind", settings.sentence);
  if (result.figures) {
    json.Field("median_ms", result.figures->median, 1)
        .Field("spread_ms", result.figures->spread, 1)
        .Field("bursts", static_cast<long long>(result.figures->count));
  } else {
    json.NullField("median_ms").NullField("spread_ms").Field("bursts", 0);
  }
  json.Field("undated", result.undated)
      .Field("port_latency_ms", result.handOverLatency ? std::optional<long long>(result.handOverLatency->count())
                                                       : std::nullopt)
      .Field("stored_ms", result.stored ? std::optional<long long>(*result.stored) : std::nullopt)
      .Field("failure", result.failure);
  return json.EndObject().Text();
}

}  // namespace

int RunCalibrate(const HeadlessSettings& settings, const CalibrateRequest& request, std::ostream& out,
                 std::ostream& err, ResultForm form) {
  const bool json = form == ResultForm::kJson;
  CalibrationResult result;
  // Says why the calibration failed, in the form asked for; the line goes to
  // `err` in both, after the program's name unless it names the port.
  const auto fail = [&](int exitCode, const std::string& why, bool named = true) {
    result.exitCode = exitCode;
    result.failure = why;
    if (json) out << CalibrationJson(settings, result) << "\n";
    err << (named ? "Zentrik: " : "") << why << "\n";
    return exitCode;
  };
  if (!request.receiverRunsOnThisClock) {
    const std::optional<ClockSyncStatus> status = ReadClockSyncStatus();
    if (!status || !status->synchronised) {
      return fail(EXIT_FAILED,
                  "the computer's clock is not kept synchronised by a time service (NTP), so it cannot "
                  "serve as the truth to calibrate the receiver against");
    }
  }
  // A read compares three bursts, each known once the read that holds its
  // time sentence has ended, so from a receiver that sends every second each
  // takes about 4 s: said before the wait, which is otherwise silent for
  // over a minute at the default 20 bursts.
  constexpr int kSecondsPerRead = 4;
  err << "Zentrik: measuring the receiver's delay on " << request.bursts << " bursts of " << settings.sentence
      << " from " << settings.port << ", one synchronisation read each: about " << request.bursts * kSecondsPerRead
      << " s from a receiver that sends every second; a port silent for " << settings.timeoutSeconds
      << " s ends it\n";
  // One queue for all the bursts, registered for the whole run, so that a
  // signal stops the measuring with the port closed.
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  const DelayMeasurement measured = MeasureReceiverDelays(
      {settings.sentence, settings.port, settings.lineParams, request.bursts,
       std::chrono::seconds(settings.timeoutSeconds)},
      window);
  if (measured.receiverChoice) err << "Zentrik: " << ReceiverChoiceText(*measured.receiverChoice) << "\n";
  if (measured.portFailure) {
    if (json) out << PortFailureJson("calibrate", settings.port, *measured.portFailure) << "\n";
    ReportPortFailure(settings.port, measured.portFailure, err);
    return EXIT_PORT_ERROR;
  }
  if (measured.interrupted) return EXIT_FAILED;
  if (measured.silentPort) return fail(EXIT_FAILED, SyncFailureLine(*measured.silentPort, settings.timeoutSeconds), false);
  result.undated = measured.undated;
  result.handOverLatency = measured.handOverLatency;
  // Bytes held back are dated back at the line's pace, which is exact only
  // while the line is busy: the shorter the timer, the less to date back.
  if (!json && measured.handOverLatency && *measured.handOverLatency > std::chrono::milliseconds(1)) {
    out << "Port latency:     the USB adapter holds received bytes up to " << measured.handOverLatency->count()
        << " ms (its latency timer); 1 ms is best, see THE PORT in man Zentrik\n";
  }
  if (measured.samples.empty()) {
    return fail(EXIT_FAILED, "no burst of the receiver could be dated: no " + settings.sentence +
                                 " came after a pause in its traffic");
  }
  const DelayFigures figures = SummariseDelays(measured.samples);
  result.figures = figures;
  if (!json) {
    out << std::fixed << std::setprecision(1) << "Receiver delay:   median " << figures.median << " ms, spread "
        << figures.spread << " ms (5th to 95th percentile) over " << figures.count << " bursts";
    if (measured.undated > 0) out << "; " << measured.undated << " not dated";
    out << "\n";
  }
  if (request.store) {
    const int rounded = static_cast<int>(std::lround(figures.median));
    if (rounded <= -kMaxReceiverDelay || rounded >= kMaxReceiverDelay) {
      return fail(EXIT_FAILED, "a delay of a second or more is no receiver's output delay; nothing stored");
    }
    theOptions.SetReceiverDelay(rounded);
    theOptions.Save();
    result.stored = rounded;
    if (!json) out << "Stored:           nReceiverDelay=" << rounded << "\n";
  }
  if (json) out << CalibrationJson(settings, result) << "\n";
  return EXIT_OK;
}
