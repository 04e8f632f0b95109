// A demonstration run, for a first look without a receiver or the right to
// set the clock: the simulated receiver is COM1 and the clock is a stand-in,
// so everything works and nothing on the computer changes.
#pragma once

#include "app/demo_receiver.h"
#include "app/stand_in_clock.h"

#include <string>

// The main window's title during a demonstration, so that nobody takes its
// results for the computer's clock.
std::string DemonstrationTitle();

// Running while the object lives; one at a time.
class CDemonstration {
 public:
  CDemonstration();
  ~CDemonstration();
  CDemonstration(const CDemonstration&) = delete;
  CDemonstration& operator=(const CDemonstration&) = delete;

  // Whether a demonstration is running in this process.
  static bool IsRunning();

 private:
  CStandInClock m_clock;
  CDemoReceiver m_receiver;
};
