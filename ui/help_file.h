// Where the program's help, "Zentrik.chm", is.
#pragma once

#include <string>
#include <vector>

constexpr const char* kHelpFileName = "Zentrik.chm";

// Where the help file of the program in `programFolder` may be, in the order
// they are tried: beside the program (the build folder), then in the data
// folder of an installation (<prefix>/bin/Zentrik and
// <prefix>/share/meridane/Zentrik.chm).
std::vector<std::string> HelpFilePlaces(const std::string& programFolder);

// The first of HelpFilePlaces that exists; when none does, the one beside
// the program, which then opens nothing.
std::string LocateHelpFile(const std::string& programFolder);
