// Where the program keeps what it records between runs (the history of
// synchronisations): a folder of the user's own, not the settings'; and, on
// Windows, the boot task's, which every user of the computer may read.
#pragma once

#include <optional>
#include <string>

// Linux: $STATE_DIRECTORY where a service's unit names one (systemd's
// StateDirectory=, /var/lib/meridane), else $XDG_STATE_HOME/meridane, else
// ~/.local/state/meridane. Windows: %LOCALAPPDATA%\Meridane; for the boot
// task's account, LOCAL SERVICE, BootTaskStateFolder(). The folder may not
// exist yet; empty where none can be named (no home, no profile).
std::string StateFolder();

// Windows: %ProgramData%\Meridane, where the installer's boot task keeps its
// history for every user to read and for its own account (and
// administrators) alone to write. Linux: empty; its services' folder is
// theirs alone.
std::string BootTaskStateFolder();

// Makes `folder` (a state folder above) with the folders above it, unless it
// is there: a user's own for that user alone; the boot task's with the
// rights the installer gives it (platform/win32/boot_task_folder.h), never
// with what it would inherit. Nullopt when it is there now; else why not,
// naming it.
std::optional<std::string> MakeStateFolder(const std::string& folder);
