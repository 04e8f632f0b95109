#include "app/calibrate_command.h"

#include "app/exit_codes.h"
#include "app/headless_commands.h"
#include "app/message_queue.h"
#include "nmea/receiver_delay.h"
#include "platform/clock_sync_status.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "settings/options.h"
#include "sync/time_sync.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>
#include <vector>

namespace {

// One synchronisation read: the delay of the found sentence's burst, or
// nullopt when the read found none or could not date its burst. A port that
// cannot be had posts nothing, so GetPortFailure is asked before waiting.
std::optional<double> MeasureOnce(const HeadlessSettings& settings,
                                  std::optional<std::chrono::milliseconds>& handOverLatency) {
  CMessageQueue window;
  StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (GetPortFailure()) return std::nullopt;
  std::optional<double> delay;
  const std::optional<UINT> message =
      window.WaitForMessage(std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds));
  handOverLatency = GetHandOverLatency();
  if (message == WM_PORT_SYNC_FOUND && GetFoundSentenceTiming()) {
    const auto steadyNow = std::chrono::steady_clock::now();
    const auto systemNow = std::chrono::system_clock::now();
    if (const auto measured = ReceiverDelayOf(GetFoundSentence(), *GetFoundSentenceTiming(), steadyNow, systemNow)) {
      delay = measured->count();
    }
  }
  ClosePort();
  return delay;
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
  std::vector<double> samples;
  int undated = 0;
  std::optional<std::chrono::milliseconds> handOverLatency;
  for (int burst = 0; burst < request.bursts; ++burst) {
    const std::optional<double> delay = MeasureOnce(settings, handOverLatency);
    if (ReportPortFailure(settings.port, err)) return EXIT_PORT_ERROR;
    if (delay) {
      samples.push_back(*delay);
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
