/*
 * Passes an edit control's selection to and from Windows; both methods throw std::logic_error when
 * the object has no window.
 */
#include "framework/edit.h"

#include "framework/win32/control_calls.h"
#include "framework/win32/native_window.h"

void CEdit::SetSel(int nStartChar, int nEndChar) {
  win32::SetEditSelection(CNativeWindow::Required(*this).hwnd, nStartChar, nEndChar);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  win32::GetEditSelection(CNativeWindow::Required(*this).hwnd, &nStartChar, &nEndChar);
}
