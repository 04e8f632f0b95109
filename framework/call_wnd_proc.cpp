/*
 * Turns a CInvalidArgException from WindowProc into a message box and a result of 0; other
 * exceptions pass through to the caller.
 */
#include "framework/call_wnd_proc.h"

#include "framework/invalid_arg_exception.h"
#include "framework/message_box.h"
#include "framework/wnd.h"

LRESULT AfxCallWndProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return wnd.WindowProc(message, wParam, lParam);
  } catch (const CInvalidArgException& error) {
    AfxMessageBox(error.what(), MB_ICONSTOP);
    return 0;
  }
}
