// What the window alone says: about port names (one the user typed that
// names no port, a stored port whose device is not there) and about a help
// file it cannot find.
#pragma once

#include <string>
#include <vector>

// For a typed name that names no port on this system, with the system's
// advice on what to type instead (platform/port_names.h).
std::string UnknownPortText(const std::string& name, const std::string& advice);

// For a typed device path that names no device now, stored all the same:
// "The port /dev/rfcomm0 is stored, though its device is absent now; a
// Bluetooth or USB receiver may come later."
std::string AbsentPortStoredText(const std::string& name);

// How the Port list shows a stored port whose device is absent now, after
// the name it shows otherwise: "/dev/rfcomm0 (absent)".
std::string AbsentPortText(const std::string& shown);

// "Help" found no help file at any of `places`, the paths it tried in turn.
std::string HelpFileMissingText(const std::vector<std::string>& places);
