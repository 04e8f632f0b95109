// Where the samples of a reference clock go: a time service's own intake,
// such as chronyd's reference-clock socket or NTP's shared memory. The
// service filters the samples and disciplines the clock; the program that
// sends them never sets it.
#pragma once

#include <chrono>
#include <string>

// One measurement of the reference clock: at the system time `systemTime`
// the true time was `systemTime + offsetSeconds`. A positive offset means
// that the system clock is behind.
struct RefclockSample {
  std::chrono::sys_time<std::chrono::microseconds> systemTime;
  double offsetSeconds = 0;
};

class RefclockSink {
 public:
  virtual ~RefclockSink() = default;

  // Hands one sample to the service, never waiting for it: false, with
  // `failure` saying why in a few words, when it was not taken.
  virtual bool Send(const RefclockSample& sample, std::string& failure) = 0;
};
