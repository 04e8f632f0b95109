// The system's words for a Win32 error code, for a reason said after a
// name and a colon.
#pragma once

#include <string>

// "Access is denied", without the line end and full stop FormatMessage
// adds; "error 1234" where the system has no words for it.
std::string SystemReason(unsigned long error);
