// chrony's reference-clock socket: the Unix datagram socket that chronyd
// binds and reads for a `refclock SOCK PATH` line of chrony.conf. Each
// datagram is one sample of a reference clock; chronyd filters the samples,
// disciplines the clock from them (slewing it, steering its frequency) and
// serves the time on to the network.
#pragma once

#include <chrono>
#include <memory>
#include <string>

// One measurement of the reference clock: at the system time `systemTime`
// the true time was `systemTime + offsetSeconds`. A positive offset means
// that the system clock is behind.
struct RefclockSample {
  std::chrono::sys_time<std::chrono::microseconds> systemTime;
  double offsetSeconds = 0;
};

class RefclockSocket {
 public:
  virtual ~RefclockSocket() = default;

  // Sends one sample to chronyd, never waiting for it: false, with `failure`
  // saying why in a few words, when the datagram was not taken (no chronyd
  // reads the socket yet, or it lags behind and its queue is full). The
  // socket is looked up by its path at every send, so a chronyd that starts
  // or restarts later is found.
  virtual bool Send(const RefclockSample& sample, std::string& failure) = 0;
};

// A socket that sends to the path `path`, or none with `failure` set when
// this system has no such sockets or the path cannot name one (too long).
std::unique_ptr<RefclockSocket> OpenRefclockSocket(const std::string& path, std::string& failure);

// Whether this system has such sockets; where it has not, the command line
// has no --feed-chrony.
bool HasRefclockSockets();
