// A push button, check box or radio button.
#pragma once

#include "framework/wnd.h"

class CButton : public CWnd {
 public:
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE. Unchecking a radio
  // button leaves its group with none checked.
  void SetCheck(int nCheck);
  int GetCheck() const;
};
