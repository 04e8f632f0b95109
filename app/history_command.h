// `Zentrik --history`: the history of synchronisations as text, or as one
// JSON object with its lines and the drift; beside it the boot task's
// history, where there is one.
#pragma once

#include "app/headless_commands.h"

#include <ostream>

// Prints the history in the state folder (sync/sync_history.h) and the boot
// task's, with the drift estimated over the synchronisations of both at
// least the stored interval apart; returns the exit code: 0, or EXIT_FAILED
// when either file is there but cannot be read, which `err` names.
int RunHistory(std::ostream& out, std::ostream& err, ResultForm form);
