/*
 * Reads and writes the check state in the native control, keeping no copy here.
 */
#include "framework/button.h"

#include "framework/win32/control_calls.h"
#include "framework/win32/native_window.h"

void CButton::SetCheck(int nCheck) { win32::SetCheck(CNativeWindow::Required(*this).hwnd, nCheck); }

int CButton::GetCheck() const { return win32::GetCheck(CNativeWindow::Required(*this).hwnd); }
