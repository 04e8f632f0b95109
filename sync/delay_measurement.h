// Measuring a receiver's output delay: synchronisation reads on its port,
// each dating the start of the found sentence's burst against the system
// clock, which is taken as the truth (nmea/receiver_delay.h).
#pragma once

#include "nmea/sync_failure.h"
#include "platform/serial_device.h"
#include "serial/message_queue.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What to measure: the sentence kind (such as "$GPRMC"), the port and its
// line settings ("baud=4800 parity=N data=8 stop=1"), how many bursts, and
// how long each read may wait for the port.
struct DelayMeasuring {
  std::string sentence;
  std::string port;
  std::string lineParams;
  int bursts = 20;
  std::chrono::seconds timeout{30};
};

struct DelayMeasurement {
  // One delay in milliseconds for each burst dated.
  std::vector<double> samples;
  // Reads that found no sentence in time, or could not date its burst.
  int undated = 0;
  // How long the port may hold received bytes before handing them over (a
  // USB adapter's latency timer), as the latest read found it.
  std::optional<std::chrono::milliseconds> handOverLatency;
  // Why the port could not be had (serial_link.h's GetPortFailure): the
  // measuring stopped at that read.
  std::optional<std::string> portFailure;
  // WM_CLOSE came to the queue (a signal asks the program to end): the
  // measuring stopped there, the port closed.
  bool interrupted = false;
  // A read waited its whole timeout and the port sent nothing: what it saw
  // (nothing); the measuring stopped there, since the next reads would wait
  // as long for as little.
  std::optional<SyncFailure> silentPort;
  // Which receiver of a gpsd that serves several the bursts came from, where
  // the port named none: the one that sent first to the first read, which
  // every later read names, so that no two receivers' bursts are mixed.
  std::optional<ReceiverChoice> receiverChoice;
};

// Runs `how.bursts` synchronisation reads one after another on `window`,
// each closed before the next starts. The caller may post WM_CLOSE to the
// queue from any thread to stop the measuring.
DelayMeasurement MeasureReceiverDelays(const DelayMeasuring& how, CMessageQueue& window);
