/*
 * Linear searches from the front; CDigStrCombo::Select takes their -1 as the sign that nothing
 * matched.
 */
#include "ui/combo_values_array.h"

INT_PTR CComboValuesArray::FindValue(int nValue) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).nValue == nValue) return i;
  }
  return -1;
}

INT_PTR CComboValuesArray::FindText(const std::string& sText) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).sText == sText) return i;
  }
  return -1;
}
