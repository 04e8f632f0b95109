// The pairs of a value-list drop-down box, in the order of its list.
#pragma once

#include "framework/array.h"
#include "ui/combo_value.h"

#include <string>

class CComboValuesArray : public CArray<CComboValue> {
 public:
  // The position of the first pair with that value or text (compared exactly,
  // letter case included), or -1 when there is none.
  INT_PTR FindValue(int nValue) const;
  INT_PTR FindText(const std::string& sText) const;
};
