// Modal message boxes on the calling (window's) thread. The box runs a nested
// message loop until the user closes it, so posted messages and timers are
// handled meanwhile.
#pragma once

#include "framework/win_types.h"

#include <functional>
#include <string>

// Shows `text` with the icon that `type` names (MB_ICONSTOP, MB_ICONEXCLAMATION,
// ..., or none for MB_OK) under the application's title; returns the button
// pressed (IDOK).
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

// Tests answer message boxes instead of a user: while a hook is set, every box
// goes to it (text and type) and its result is returned; nothing is shown.
using MessageBoxHook = std::function<int(const std::string& text, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);
