// The program's command line as one text: the program path, then the
// arguments, joined with single blanks.
#pragma once

#include <string>

std::string GetCommandLineA();

// Taken from main's arguments once, at start.
void AfxSetCommandLine(int argc, const char* const* argv);
