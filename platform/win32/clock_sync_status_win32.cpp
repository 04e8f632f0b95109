// Windows keeps no kernel mark of a disciplined clock that a program can
// read as Linux's adjtimex gives it; its time service's state is its own.
// Windows Time's own figures say how far it has steered the clock, not how
// right the clock is. So the system cannot tell, and the command line has
// no calibration here.
#include "platform/clock_sync_status.h"

std::optional<ClockSyncStatus> ReadClockSyncStatus() { return std::nullopt; }

bool CanReadClockSyncStatus() { return false; }
