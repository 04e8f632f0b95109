// The Win32 calls of the application object and its message boxes, behind a
// header free of windows.h: the framework's own types share names with it.
// Windows and handles appear here as void*.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace win32 {

// The file the program was loaded from.
std::filesystem::path ExecutablePath();

// Registers the common controls (version 6 where the manifest asks for it).
void InitCommonControls();

// A modal message box owned by the thread's active window, with `type`'s
// icon and buttons; returns the button pressed.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

// Hands the file to the handler Windows has for its kind (ShellExecute's
// "open"); false when none took it. While the viewer it started for the same
// file runs, that one comes to the front instead and no second one starts.
bool OpenWithShell(const std::string& path);

// Gets and dispatches the thread's messages until WM_QUIT; returns its
// wParam. A key meant for a dialog (Tab, Enter, Esc, arrows) goes to the
// dialog it happened in.
int RunMessageLoop();

// Handles the thread's messages as RunMessageLoop does until none is
// waiting, those the handling queues included. A WM_QUIT is dropped.
void HandleWaitingMessages();

// Handles the thread's messages as RunMessageLoop does until `done` holds,
// checking it between them and at least every 10 ms; false when it does not
// within `timeout`. A WM_QUIT is dropped: no loop here ends on it.
bool HandleMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// The desktop's number for the message named `name` (RegisterWindowMessage).
unsigned RegisterMessage(const std::string& name);

}  // namespace win32
