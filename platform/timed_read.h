// The read rule of serial_timeouts.h, once for every kind of port: the rule
// decides when a read ends, the port only waits for bytes and hands over what
// has arrived. Each piece keeps the moment it came out of the port, so the
// silence before a burst shows in the arrival times on every system.
#pragma once

#include "platform/read_arrivals.h"
#include "platform/serial_timeouts.h"

#include <chrono>
#include <functional>

// What one wait on a port gave: `count` bytes that came out at `at`; 0 when
// none came before the wait ended; -1 when the port failed or was woken.
struct ArrivedBytes {
  int count = 0;
  std::chrono::steady_clock::time_point at{};
};

// Waits until bytes are ready or `until` passes, and puts up to `room` of them
// into `into`. It may return early with none; the rule then waits again.
using ReceiveBytes =
    std::function<ArrivedBytes(char* into, int room, std::chrono::steady_clock::time_point until)>;

// Reads up to `size` bytes into `buffer` by `timeouts`, recording each piece's
// arrival in `arrivals`. Returns what SerialDevice::Read() returns: the count,
// or -1 when the port failed (what came before stays in `arrivals`).
int ReadByTimeouts(const SerialTimeouts& timeouts, char* buffer, int size, ReadArrivals& arrivals,
                   const ReceiveBytes& receive);
