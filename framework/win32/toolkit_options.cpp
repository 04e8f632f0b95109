// Windows' own dialogs take no start options from the command line: every
// word is the program's.
#include "framework/command_line.h"

ToolkitOption AfxToolkitOption(const std::string&) { return ToolkitOption::None; }

std::string AfxToolkitOptionsNote() { return {}; }
