// Every message the toolkit or the program delivers to a window goes through
// here: the window's WindowProc handles it, and an invalid-argument error
// that ends the handler is reported to the user with a stop icon. The program
// then goes on with the next message.
#pragma once

#include "framework/win_types.h"

class CWnd;

LRESULT AfxCallWndProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
