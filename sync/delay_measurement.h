// Measuring a receiver's output delay: synchronisation reads on its port,
// each dating the start of the found sentence's burst against the system
// clock, which is taken as the truth (nmea/receiver_delay.h).
#pragma once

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
};

// Runs `how.bursts` synchronisation reads one after another, each closed
// before the next starts.
DelayMeasurement MeasureReceiverDelays(const DelayMeasuring& how);
