// chrony and systemd-timesyncd are the user's own choice on Linux, and its
// README says not to run Meridane's timer beside them; the program reads no
// mark of theirs.
#include "platform/competing_time_service.h"

std::optional<std::string> CompetingTimeServiceNote() { return std::nullopt; }
