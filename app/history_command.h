// `Zentrik --history`: the history of synchronisations as text.
#pragma once

#include <ostream>

// Prints the history in the state folder (sync/sync_history.h), with the
// drift estimated over synchronisations at least the stored interval apart;
// returns the exit code, 0.
int RunHistory(std::ostream& out);
