// A drop-down box: a list of texts with a selection, and a text field above
// it (SetWindowText, GetWindowText). A box with the CBS_SORT style keeps its
// list sorted, ignoring case; otherwise items stay in the order added.
#pragma once

#include "framework/wnd.h"

#include <string>

class CComboBox : public CWnd {
 public:
  int GetCount() const;
  // Removes the item at `nIndex`; returns the number of items left, or
  // CB_ERR for a position that does not exist.
  int DeleteString(UINT nIndex);
  // Adds the text (in sorted place when the box sorts) and returns its
  // position.
  int AddString(const std::string& text);
  // Selects the item and shows its text; -1 removes the selection and
  // empties the text field. Returns the position, or CB_ERR for -1 or a
  // position that does not exist.
  int SetCurSel(int nSelect);
  // Selects the whole of the text field's text, as for the user to type
  // over it.
  void SelectEditText();
  // The selected position, or CB_ERR when nothing is selected.
  int GetCurSel() const;
  // The text of the item at `nIndex`; "" for a position that does not exist.
  std::string GetLBText(int nIndex) const;
  // Shows `text` as the tool tip of the item at `nIndex` in the open list.
  // Returns CB_ERR for a position that does not exist.
  int SetItemTip(int nIndex, const std::string& text);
  // Whether the list is open. A choice made in the open list counts as made
  // there while its CBN_SELCHANGE is handled, whether or not the list has
  // closed by then; a choice made with the arrow keys on the closed box
  // does not.
  BOOL GetDroppedState() const;
  // Makes the open list as wide as its widest item needs, and never
  // narrower than the box; the closed box keeps its size.
  void FitDroppedWidth();
};
