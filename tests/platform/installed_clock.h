// The clock every clock test runs on, and where its zone files go.
//
// From static initialisation on, the five clock calls go to a simulated clock
// (installed_clock.cpp), so a test reaches the real clock only by installing
// the operating system's backend itself. The test program's main points
// MERIDANE_ZONE_FILE at a file in a private temporary directory.
#pragma once

#include "platform/simulated_clock.h"

#include <string>

// The private directory that holds the process's zone file; aborts the test
// program when the zone file is not in the temporary directory, so that no
// test ever writes next to the system's own zone.
std::string PrivateZoneDirectory();

// Installs a simulated clock for the life of the object, and the process's
// default simulated clock again after it.
class CInstalledClock {
 public:
  explicit CInstalledClock(const SYSTEMTIME& startUtc, const TIME_ZONE_INFORMATION& zone = {});
  ~CInstalledClock();
  CInstalledClock(const CInstalledClock&) = delete;
  CInstalledClock& operator=(const CInstalledClock&) = delete;

  CSimulatedClock clock;
};
