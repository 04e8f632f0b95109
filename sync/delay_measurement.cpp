#include "sync/delay_measurement.h"

#include "nmea/receiver_delay.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"

namespace {

// Takes what a read that the wait gave up on posted before ClosePort joined
// it; true when WM_CLOSE was among it.
bool TakeLeftoverMessages(CMessageQueue& window) {
  bool interrupted = false;
  while (const std::optional<UINT> message = window.WaitForMessage(std::chrono::steady_clock::now())) {
    interrupted = interrupted || *message == WM_CLOSE;
  }
  return interrupted;
}

// One synchronisation read: the delay of the found sentence's burst, or
// nullopt when the read found none or could not date its burst. A port that
// cannot be had posts nothing, so its failure is asked before waiting.
std::optional<double> MeasureOnce(const DelayMeasuring& how, CMessageQueue& window, DelayMeasurement& measurement) {
  StartSyncRead(how.sentence, how.port, how.lineParams, &window);
  measurement.portFailure = GetPortFailure();
  if (measurement.portFailure) return std::nullopt;
  std::optional<double> delay;
  const std::optional<UINT> message = window.WaitForRunEnd(std::chrono::steady_clock::now() + how.timeout);
  measurement.handOverLatency = GetHandOverLatency();
  if (message == WM_PORT_SYNC_FOUND) {
    if (const std::optional<FoundBurst> found = TakeFoundBurst()) {
      const auto steadyNow = std::chrono::steady_clock::now();
      const auto systemNow = std::chrono::system_clock::now();
      if (const auto measured = ReceiverDelayOf(found->sentence, found->timing, steadyNow, systemNow)) {
        delay = measured->count();
      }
    }
  }
  ClosePort();
  measurement.interrupted = message == WM_CLOSE || (!message && TakeLeftoverMessages(window));
  if (!message && GetSyncFailure().bytes == 0) measurement.silentPort = GetSyncFailure();
  return delay;
}

}  // namespace

DelayMeasurement MeasureReceiverDelays(const DelayMeasuring& how, CMessageQueue& window) {
  DelayMeasurement measurement;
  DelayMeasuring reading = how;
  for (int burst = 0; burst < how.bursts; ++burst) {
    const std::optional<double> delay = MeasureOnce(reading, window, measurement);
    if (!measurement.receiverChoice && GetReceiverChoice()) {
      measurement.receiverChoice = GetReceiverChoice();
      reading.port = measurement.receiverChoice->chosen;
    }
    if (measurement.portFailure || measurement.interrupted || measurement.silentPort) break;
    if (delay) {
      measurement.samples.push_back(*delay);
    } else {
      ++measurement.undated;
    }
  }
  return measurement;
}
