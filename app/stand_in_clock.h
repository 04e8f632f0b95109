// The clock that a demonstration or a dry run sets in place of the
// computer's. It starts at the computer's reading and zone and runs on from
// there, and it takes or refuses every setting as the real clock would, so
// that the results show what the clock would be set to while the computer's
// clock and zone stay as they are.
#pragma once

#include "platform/simulated_clock.h"

// Installed as the clock backend while the object lives; one at a time.
class CStandInClock {
 public:
  CStandInClock();
  ~CStandInClock();
  CStandInClock(const CStandInClock&) = delete;
  CStandInClock& operator=(const CStandInClock&) = delete;

 private:
  static CSimulatedClock StartedFromTheComputer();

  CSimulatedClock m_clock = StartedFromTheComputer();
};
