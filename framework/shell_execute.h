// Opening a file the way the desktop opens it when the user double-clicks it
// (help files among them).
#pragma once

#include "framework/message_target.h"
#include "framework/win_types.h"

#include <functional>
#include <string>

// Verb "open": the file, taken relative to `directory` (the current
// directory when empty), goes to the desktop's default handler for its kind.
// A missing file, or another verb, gives FALSE and shows nothing. The owner
// window, parameters and show command have no say on this desktop.
BOOL ShellExecute(HWND hwnd, const std::string& operation, const std::string& file, const std::string& parameters,
                  const std::string& directory, int nShowCmd);

// Tests stand in for the desktop's handler: while a hook is set, it gets the
// absolute path of each existing file that would be opened, and its result is
// returned.
using DesktopOpenHook = std::function<BOOL(const std::string& path)>;
void SetDesktopOpenHook(DesktopOpenHook hook);

// Hands the file to the desktop's handler. While the viewer started here for
// the same file still runs, no second one starts; Windows brings it forward.
BOOL OpenWithDesktop(const std::string& path);
