// What a test that drives the framework's real windows needs from the
// toolkit underneath, where the framework's own calls do not reach: the
// message loop run for a while, a timer's period, and the user's clicks
// and keys as the toolkit delivers them. Each realisation supplies these
// beside its other test helpers (framework/qt/testing,
// framework/win32/testing).
#pragma once

#include "framework/win_types.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class CWnd;

// Virtual-key codes of the keys tests press, as Windows numbers them.
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_F1 = 0x70;

// Makes the toolkit ready for windows; a test program calls it before it
// makes one.
void StartTestToolkit();

// Handles the program's messages, timers' included, until `done` holds;
// false when it does not within `timeout`.
bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Lets windows deleted while a handler ran go, as the message loop would.
void ReleaseDeletedWindows();

// The period in ms of the one timer running on `window`; none when none
// runs. More than one is a programming error of the test.
std::optional<UINT> RunningTimerPeriod(const CWnd& window);

// A click of the left mouse button on a button, as the user makes it: a
// check box or radio button changes its state, and the dialog gets the
// click's command.
void ClickButton(CWnd& button);

// The user closes the window with the close box of its title bar.
void ClickCloseBox(CWnd& window);

// Gives `control` the focus and presses and releases the key there.
void PressKey(CWnd& control, UINT virtualKey);

// Gives the edit (or the edit of a drop-down box that takes typing) the
// focus, empties it and types `text` into it key by key.
void TypeText(CWnd& edit, const std::string& text);

// Waits, at most 5 s, until the window is the active one, which a shown
// window becomes once the desktop has put it up; false when it does not.
bool WaitUntilActive(const CWnd& window);

// Whether the control is the one its window gives the keyboard's input.
bool HasFocus(const CWnd& control);

bool IsMinimised(const CWnd& window);
