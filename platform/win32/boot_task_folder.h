// The boot task's folder, %ProgramData%\Meridane: which runs keep their
// history there, and who may do what in it.
//
// A run keeps its history there by the account it runs as, LOCAL SERVICE,
// the boot task's: no option, file or variable can send a run there, so an
// ordinary user can neither have the program write the shared history nor
// have the boot task's run write anywhere else (its environment is the
// system's, not a user's).
#pragma once

#include <string>

// LOCAL SERVICE, as an SDDL SID text.
inline constexpr char kBootTaskAccountSid[] = "S-1-5-19";

// The folder's rights as SDDL, for every file made in it too (OI CI): all
// for the system (SY) and administrators (BA), modify (read, write, delete)
// for LOCAL SERVICE (LS), read and list for the users (BU). Protected (P):
// none of ProgramData's inheritable rights, which let every user create
// files and folders, come down. The installer (installer/meridane.nsi)
// reads this text from here and makes the folder with it, owned by the
// administrators; the boot task's run makes it with it where it is missing.
inline constexpr char kBootTaskFolderRights[] =
    "D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;LS)(A;OICI;0x1200a9;;;BU)";

// The state folder of a run as the account `accountSid`: the boot task's
// for LOCAL SERVICE, else the user's own (%LOCALAPPDATA%\Meridane).
std::string StateFolderOf(const std::string& accountSid);
