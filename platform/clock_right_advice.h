// What the user can do when the system refuses to set its clock: the right
// to set it is granted differently on each system, and on Linux the advice
// follows what is installed and what this process may do, looked up when it
// is asked for.
#pragma once

#include <string>

// One line of advice, for the command line after its result.
std::string ClockRightAdvice();
