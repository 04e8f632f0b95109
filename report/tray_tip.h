// The tray icon's tip after a result: what the status line says, when, and
// for a failure why, so that a hidden window's last result can be read by
// resting the mouse on the icon.
#pragma once

#include "platform/system_clock.h"

#include <string>

// `status` with the local time it was shown (hours, minutes, seconds) after
// its first sentence, and the rest of it after the time:
// "Synchronization OK. 14:02:07",
// "Synchronization failed. 14:12:07: the receiver has no valid time yet".
std::string FormatTrayTip(const std::string& status, const SYSTEMTIME& local);
