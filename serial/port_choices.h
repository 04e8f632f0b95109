// The port names the window offers after COM1 to COM16, found afresh each
// time the user opens the list.
#pragma once

#include <string>
#include <vector>

// Each serial device present now, by its path (a name the link opens as it
// is). Other kinds of port that the link can open add their names here.
std::vector<std::string> ListPortChoices();
