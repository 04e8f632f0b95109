// Linux keeps the time service's verdict in the kernel: adjtimex() with no
// mode only reads it, so this needs no rights and changes nothing.
#include "platform/clock_sync_status.h"

#include <sys/timex.h>

std::optional<ClockSyncStatus> ReadClockSyncStatus() {
  timex state{};
  const int clockState = adjtimex(&state);
  if (clockState < 0) return std::nullopt;
  ClockSyncStatus status;
  status.synchronised = clockState != TIME_ERROR && (state.status & STA_UNSYNC) == 0;
  status.estimatedError = std::chrono::microseconds(state.esterror);
  status.maximumError = std::chrono::microseconds(state.maxerror);
  return status;
}

bool CanReadClockSyncStatus() { return true; }
