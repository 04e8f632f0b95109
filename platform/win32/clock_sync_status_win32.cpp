// Windows keeps no kernel mark of a disciplined clock that a program can
// read as Linux's adjtimex gives it; its time service's state is its own.
// So the system cannot tell, and calibration against the computer's clock
// is refused here (the demonstration's own clock still serves).
#include "platform/clock_sync_status.h"

std::optional<ClockSyncStatus> ReadClockSyncStatus() { return std::nullopt; }
