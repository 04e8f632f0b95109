// A drop-down box that keeps an integer value beside each item's text. The
// box is filled with value/text pairs, an item is selected by its value or by
// its text, and the selected item's value or text is read back. Its pairs
// and its list always have the same length, pair i belonging to item i: items
// are only ever appended, so a box that sorts its list must get its items in
// sorted order.
//
// What nothing matches (a selection by a value or text that no item has, a
// read from an empty box) throws the framework's invalid-argument error.
#pragma once

#include "framework/combo_box.h"
#include "ui/combo_values_array.h"

#include <string>

class CDigStrCombo : public CComboBox {
 public:
  // Empties the list and the pairs.
  void ClearValues();
  // Appends the pair, then the text to the list.
  void AddValue(int nValue, const std::string& sText);
  // Selects the first item with that value (or text) and shows its text.
  // When none has it, the box is left with no selection and an empty text
  // field before the error is thrown.
  void SelectValue(int nValue);
  void SelectText(const std::string& sText);
  // The selected item's text or value; with nothing selected, the first
  // item's. A text typed into the box is never read.
  const std::string& GetSelectedText();
  int GetSelectedValue();

 private:
  void Select(INT_PTR nIndex);
  const CComboValue& SelectedPair();

  CComboValuesArray m_Values;
};
