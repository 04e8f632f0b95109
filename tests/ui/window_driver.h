// The user's hands and eyes on a dialog, through the framework's own calls:
// the same test drives the window on every realisation of the framework.
// What the framework has no call for (running the message loop for a while,
// real clicks and keys, a timer's period) comes from the realisation's test
// helpers (framework/testing/toolkit_driver.h).
#pragma once

#include "framework/dialog.h"
#include "framework/testing/toolkit_driver.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The control; a dialog without it is a fault of the test.
CWnd& Control(const CDialog& dialog, int id);

// The text of a control as the window reads it (CR LF between lines).
std::string Text(const CDialog& dialog, int id);
// A drop-down box's list, in order.
std::vector<std::string> Items(const CDialog& dialog, int id);
// The part of a one-line edit's text that is selected.
std::string SelectedText(const CDialog& dialog, int id);
bool Checked(const CDialog& dialog, int id);
bool Enabled(const CDialog& dialog, int id);

// Types `text` over what the edit holds.
void Type(const CDialog& dialog, int id, const std::string& text);
// Selects `item` in the box as the arrow keys on the closed box do: the
// dialog hears of the new selection (CBN_SELCHANGE).
void Choose(CDialog& dialog, int id, const std::string& item);
void Click(const CDialog& dialog, int id);
void Press(const CDialog& dialog, int focusedId, UINT virtualKey);

// Runs the message loop until `done` holds; false when it does not in time.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds{10});
// Runs the message loop for this long.
void Wait(std::chrono::milliseconds time);
