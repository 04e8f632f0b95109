// The program's version and build date, as the about box and --version show
// them.
#pragma once

#include <string>

// The project's version with minor and patch in two digits each: "1.05.00".
std::string ProgramVersion();

// What --version prints, one line: "Zentrik (Meridane) 1.05.00, build date
// 2026-12-16". The build date is the floor the clock setter holds receiver
// dates to (nmea/build_date.h).
std::string VersionLine();
