// Another time service set to keep this computer's clock from a network
// source: beside Meridane it would pull the clock back to its own server at
// its next synchronisation, and the two would take turns. The program says
// so once, with what to do; it never changes the service's settings.
#pragma once

#include <optional>
#include <string>

// One sentence for the user naming the service and what to do about it;
// nullopt when no such service is set to synchronise the clock.
std::optional<std::string> CompetingTimeServiceNote();
