// An edit field, one line or several.
#pragma once

#include "framework/wnd.h"

class CEdit : public CWnd {
 public:
  // In a one-line edit, selects the characters from nStartChar up to
  // nEndChar; an end of -1 means the end of the text, so SetSel(0, -1)
  // selects everything.
  void SetSel(int nStartChar, int nEndChar);
};
