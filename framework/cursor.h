// The mouse pointer.
#pragma once

#include "framework/win_types.h"

// The pointer's position in screen coordinates.
BOOL GetCursorPos(POINT* lpPoint);
