// The account this process runs as.
#pragma once

#include <string>

// The token's user as an SDDL SID text ("S-1-5-19"); "" when it cannot be
// read.
std::string ProcessUserSid();
