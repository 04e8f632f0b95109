// The messages the serial link's reader posts to its owner window, one per
// run, with both parameters 0.
#pragma once

#include "framework/win_types.h"

// The monitor's read succeeded: GetReceivedText and GetBytesReceived hold it.
constexpr UINT WM_PORT_MONITOR_DONE = WM_USER + 1;
// The monitor's read failed (the port broke off, a receiver unplugged):
// GetReceivedText and GetBytesReceived hold what came before.
constexpr UINT WM_PORT_MONITOR_FAILED = WM_USER + 2;
// The synchronisation read found its sentence: TakeFoundBurst hands it over.
constexpr UINT WM_PORT_SYNC_FOUND = WM_USER + 3;
// The synchronisation read ended without a sentence to set the clock from:
// GetSyncFailure says what came.
constexpr UINT WM_PORT_SYNC_FAILED = WM_USER + 4;
// An open run has received more: TakeReadProgress says what came so far.
// Posted at most once until the owner has taken that progress, so that a
// busy line never floods the owner's queue; the run's own message still
// comes last.
constexpr UINT WM_PORT_PROGRESS = WM_USER + 9;
