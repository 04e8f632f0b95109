// Two simulated receivers behind one gpsd of the test's own, the second 4.5
// hours ahead of the first: anything that took sentences of both would hold
// two times hours apart. Both send at 9600 baud, where a burst fills about
// half of its second, so the silence after it stays far below the 1 s that
// ends a read, however late gpsd relays on a busy machine.
#pragma once

#include "sim/simulator.h"
#include "tests/support/private_gpsd.h"

#include <chrono>

struct TwoGpsdReceivers {
  // Starts both and waits until gpsd relays each.
  TwoGpsdReceivers();

  static constexpr int kBaud = 9600;
  static constexpr std::chrono::minutes kAhead{270};

  nmeasim::Simulator onTime;
  nmeasim::Simulator ahead;
  PrivateGpsd gpsd;
};
