// What the user can do when the system refuses to set its clock: the right
// to set it is granted differently on each system.
#pragma once

#include <string>

// One line of advice, for the command line after its result.
std::string ClockRightAdvice();
