// Whether the computer's clock is kept right by a time service (NTP or
// similar), as the kernel knows it: the one thing that makes it a truth to
// measure a receiver against.
#pragma once

#include <chrono>
#include <optional>

struct ClockSyncStatus {
  // The kernel's clock is marked synchronised by the service disciplining it.
  bool synchronised = false;
  // The service's estimate of the clock's error, and its bound.
  std::chrono::microseconds estimatedError{0};
  std::chrono::microseconds maximumError{0};
};

// Nullopt where the system cannot tell.
std::optional<ClockSyncStatus> ReadClockSyncStatus();

// Whether this system can tell at all. Where it cannot, a receiver cannot be
// calibrated against the computer's clock, and the command line has no
// --calibrate.
bool CanReadClockSyncStatus();
