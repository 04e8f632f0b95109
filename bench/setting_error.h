// How far a synchronisation set the simulated clock from the true time: the
// setting is compared with the system clock at the middle of the call that
// made it, so the call's own length counts only by half.
#pragma once

#include "nmea/found_burst.h"
#include "platform/simulated_clock.h"
#include "sync/time_sync.h"

#include <optional>

struct TimedSetting {
  int result = 0;
  // Set minus true, in ms; nullopt when the clock was not set.
  std::optional<double> errorMs;
};

// Runs the clock setter on `found` without a receiver delay, so that the
// error measured is the link's and the setter's.
TimedSetting SynchronizeAndMeasure(CTimeSync& timeSync, const CSimulatedClock& clock, const FoundBurst& found);
