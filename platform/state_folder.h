// Where the program keeps what it records for the user between runs (the
// history of synchronisations): a folder of the user's own, not the
// settings'.
#pragma once

#include <string>

// Linux: $STATE_DIRECTORY where a service's unit names one (systemd's
// StateDirectory=, /var/lib/meridane), else $XDG_STATE_HOME/meridane, else
// ~/.local/state/meridane. Windows: %LOCALAPPDATA%\Meridane. The folder may
// not exist yet; empty where none can be named (no home, no profile).
std::string StateFolder();
