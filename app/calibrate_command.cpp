#include "app/calibrate_command.h"

#include "app/console_message_boxes.h"
#include "app/exit_codes.h"
#include "app/message_queue.h"
#include "app/options.h"
#include "app/waiting_command.h"
#include "nmea/receiver_delay.h"
#include "nmea/time_sync.h"
#include "platform/clock_sync_status.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "report/result_texts.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>
#include <vector>

namespace {

struct Measurement {
  // The delay of the found sentence's burst; none when the read found no
  // sentence or could not date its burst.
  std::optional<double> delay;
  // The read was stopped: by a signal (WM_CLOSE), or by the timeout.
  bool interrupted = false;
  bool timedOut = false;
};

// One synchronisation read on the run's `window`. A port that cannot be had
// posts nothing, so `boxes` is asked before waiting.
Measurement MeasureOnce(const HeadlessSettings& settings, CMessageQueue& window, const CConsoleMessageBoxes& boxes,
                        std::optional<std::chrono::milliseconds>& handOverLatency) {
  Measurement measurement;
  StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (boxes.Shown()) return measurement;
  const std::optional<UINT> message =
      window.WaitForMessage(std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds));
  handOverLatency = GetHandOverLatency();
  measurement.interrupted = message == WM_CLOSE;
  measurement.timedOut = !message;
  if (message == WM_PORT_SYNC_FOUND && GetFoundSentenceTiming()) {
    const auto steadyNow = std::chrono::steady_clock::now();
    const auto systemNow = std::chrono::system_clock::now();
    if (const auto measured = ReceiverDelayOf(GetFoundSentence(), *GetFoundSentenceTiming(), steadyNow, systemNow)) {
      measurement.delay = measured->count();
    }
  }
  ClosePort();
  return measurement;
}

}  // namespace

int RunCalibrate(const HeadlessSettings& settings, const CalibrateRequest& request, std::ostream& out,
                 std::ostream& err) {
  if (!request.receiverRunsOnThisClock) {
    const std::optional<ClockSyncStatus> status = ReadClockSyncStatus();
    if (!status || !status->synchronised) {
      err << "Zentrik: the computer's clock is not kept synchronised by a time service (NTP), so it cannot "
             "serve as the truth to calibrate the receiver against\n";
      return EXIT_FAILED;
    }
  }
  const CConsoleMessageBoxes boxes(err);
  // One queue for all the bursts, registered for the whole run: a signal
  // between two reads waits in it for the next.
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  std::vector<double> samples;
  int undated = 0;
  std::optional<std::chrono::milliseconds> handOverLatency;
  for (int burst = 0; burst < request.bursts; ++burst) {
    const Measurement measurement = MeasureOnce(settings, window, boxes, handOverLatency);
    if (boxes.Shown()) return EXIT_PORT_ERROR;
    if (measurement.interrupted) return EXIT_FAILED;
    // A port that sent nothing for a whole timeout will not send for the
    // next bursts either.
    if (measurement.timedOut && GetSyncFailure().bytes == 0) {
      err << SyncFailureLine(GetSyncFailure(), settings.timeoutSeconds) << "\n";
      return EXIT_FAILED;
    }
    if (measurement.delay) {
      samples.push_back(*measurement.delay);
    } else {
      ++undated;
    }
  }
  // Bytes held back are dated back at the line's pace, which is exact only
  // while the line is busy: the shorter the timer, the less to date back.
  if (handOverLatency && *handOverLatency > std::chrono::milliseconds(1)) {
    out << "Port latency:     the USB adapter holds received bytes up to " << handOverLatency->count()
        << " ms (its latency timer); 1 ms is best, see the README\n";
  }
  if (samples.empty()) {
    err << "Zentrik: no burst of the receiver could be dated: no " << settings.sentence
        << " came after a pause in its traffic\n";
    return EXIT_FAILED;
  }
  const DelayFigures figures = SummariseDelays(samples);
  out << std::fixed << std::setprecision(1) << "Receiver delay:   median " << figures.median << " ms, spread "
      << figures.spread << " ms (5th to 95th percentile) over " << figures.count << " bursts";
  if (undated > 0) out << "; " << undated << " not dated";
  out << "\n";
  if (request.store) {
    const int rounded = static_cast<int>(std::lround(figures.median));
    if (rounded <= -kMaxReceiverDelay || rounded >= kMaxReceiverDelay) {
      err << "Zentrik: a delay of a second or more is no receiver's output delay; nothing stored\n";
      return EXIT_FAILED;
    }
    theOptions.SetReceiverDelay(rounded);
    theOptions.Save();
    out << "Stored:           nReceiverDelay=" << rounded << "\n";
  }
  return EXIT_OK;
}
