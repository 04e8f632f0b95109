// Messages named by a text, for requests that come from outside the program
// (its installer asking it to end): every program of the desktop that
// registers the same name gets the same number, from 0xC000 up.
#pragma once

#include "framework/win_types.h"

#include <string>

UINT RegisterWindowMessage(const std::string& name);
