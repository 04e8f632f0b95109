// Every message the toolkit or the program delivers to a window goes through
// here: the window's WindowProc handles it, and an invalid-argument error
// that ends the handler is reported to the user with a stop icon. The program
// then goes on with the next message.
#pragma once

#include "framework/win_types.h"

class CWnd;

LRESULT AfxCallWndProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);

// What the system itself does with a message that the window's own handling
// left alone: on Windows its default dialog procedure; nothing where the
// toolkit has done its part before the message reached the window.
LRESULT AfxSystemWindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
