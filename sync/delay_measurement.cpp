#include "sync/delay_measurement.h"

#include "nmea/receiver_delay.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"

namespace {

// One synchronisation read: the delay of the found sentence's burst, or
// nullopt when the read found none or could not date its burst. A port that
// cannot be had posts nothing, so its failure is asked before waiting. Each
// read has a queue of its own, so that a message that comes after the wait
// gave up cannot be taken for the next read's.
std::optional<double> MeasureOnce(const DelayMeasuring& how, DelayMeasurement& measurement) {
  CMessageQueue window;
  StartSyncRead(how.sentence, how.port, how.lineParams, &window);
  measurement.portFailure = GetPortFailure();
  if (measurement.portFailure) return std::nullopt;
  std::optional<double> delay;
  const std::optional<UINT> message = window.WaitForMessage(std::chrono::steady_clock::now() + how.timeout);
  measurement.handOverLatency = GetHandOverLatency();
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

DelayMeasurement MeasureReceiverDelays(const DelayMeasuring& how) {
  DelayMeasurement measurement;
  for (int burst = 0; burst < how.bursts; ++burst) {
    const std::optional<double> delay = MeasureOnce(how, measurement);
    if (measurement.portFailure) break;
    if (delay) {
      measurement.samples.push_back(*delay);
    } else {
      ++measurement.undated;
    }
  }
  return measurement;
}
