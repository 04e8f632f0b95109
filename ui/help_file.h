// Where the program's help, "Zentrik.chm", is.
#pragma once

#include <string>

constexpr const char* kHelpFileName = "Zentrik.chm";

// The help file of the program in `programFolder`: beside the program (the
// build folder), or in the data folder of an installation
// (<prefix>/bin/Zentrik and <prefix>/share/meridane/Zentrik.chm). When
// neither exists, the one beside the program, which then opens nothing.
std::string LocateHelpFile(const std::string& programFolder);
