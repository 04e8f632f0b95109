// The command-line switch that starts the program with its window hidden, as
// when it is started with the user's session.
#pragma once

#include <string>

// Whether the whole command line (program path included) ends with exactly
// "StartUp": compared byte for byte, letter case included, with nothing after
// it, not even a blank. Whatever stands right before it counts, so
// "/StartUp" ends with the switch too.
bool HasStartUpSwitch(const std::string& sCommandLine);
