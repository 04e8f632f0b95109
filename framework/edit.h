// An edit field, one line or several.
#pragma once

#include "framework/wnd.h"

class CEdit : public CWnd {
 public:
  // In a one-line edit, selects the characters from nStartChar up to
  // nEndChar; an end of -1 means the end of the text, so SetSel(0, -1)
  // selects everything.
  void SetSel(int nStartChar, int nEndChar);
  // In a one-line edit, where the selection starts and where it ends (past
  // its last character); both are the caret's place when nothing is
  // selected.
  void GetSel(int& nStartChar, int& nEndChar) const;
};
