#include "app/calibrate_command.h"

#include "app/exit_codes.h"
#include "app/headless_commands.h"
#include "app/waiting_command.h"
#include "nmea/receiver_delay.h"
#include "platform/clock_sync_status.h"
#include "report/result_texts.h"
#include "serial/message_queue.h"
#include "settings/options.h"
#include "sync/delay_measurement.h"
#include "sync/time_sync.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>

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
  if (ReportPortFailure(settings.port, measured.portFailure, err)) return EXIT_PORT_ERROR;
  if (measured.interrupted) return EXIT_FAILED;
  if (measured.silentPort) {
    err << SyncFailureLine(*measured.silentPort, settings.timeoutSeconds) << "\n";
    return EXIT_FAILED;
  }
  // Bytes held back are dated back at the line's pace, which is exact only
  // while the line is busy: the shorter the timer, the less to date back.
  if (measured.handOverLatency && *measured.handOverLatency > std::chrono::milliseconds(1)) {
    out << "Port latency:     the USB adapter holds received bytes up to " << measured.handOverLatency->count()
        << " ms (its latency timer); 1 ms is best, see THE PORT in man Zentrik\n";
  }
  if (measured.samples.empty()) {
    err << "Zentrik: no burst of the receiver could be dated: no " << settings.sentence
        << " came after a pause in its traffic\n";
    return EXIT_FAILED;
  }
  const DelayFigures figures = SummariseDelays(measured.samples);
  out << std::fixed << std::setprecision(1) << "Receiver delay:   median " << figures.median << " ms, spread "
      << figures.spread << " ms (5th to 95th percentile) over " << figures.count << " bursts";
  if (measured.undated > 0) out << "; " << measured.undated << " not dated";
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
