// A simulated receiver whose far end is opened before it starts, so the test
// sees every byte from the first burst on.
#pragma once

#include "tests/sim/far_end.h"
#include "sim/simulator.h"

#include <utility>

struct RunningReceiver {
  explicit RunningReceiver(nmeasim::SimOptions options)
      : simulator(std::move(options)), farEnd(simulator.DevicePath()) {
    simulator.Start();
  }

  nmeasim::Simulator simulator;
  FarEnd farEnd;
};
