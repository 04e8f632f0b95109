// The exit codes of the commands that run without a window, one per outcome.
// The window ends with 0, or with EXIT_NO_DISPLAY when it cannot be shown.
#pragma once

#include "framework/win_main.h"

constexpr int EXIT_OK = 0;                // "Synchronization OK.", or the capture was read (and saved)
constexpr int EXIT_CHECKSUM_ERROR = 1;    // "Cmd check sum error.": nothing changed
constexpr int EXIT_USAGE = 2;             // a wrong option or value
constexpr int EXIT_SET_TIME_ERROR = 3;    // "System Time set error. Please check user access level."
constexpr int EXIT_CHECKSUM_IGNORED = 4;  // "Synchro OK. Check sum error ignored.": the clock was set
constexpr int EXIT_FAILED = 5;            // "Synchronization failed.", or the capture's read failed
constexpr int EXIT_PORT_ERROR = 6;        // the port could not be opened or configured
constexpr int EXIT_SAVE_ERROR = 7;        // the capture could not be saved
constexpr int EXIT_NO_DISPLAY = AFX_EXIT_NO_DISPLAY;  // the window has no display to be shown on
