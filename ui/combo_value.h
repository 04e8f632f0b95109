// One item of a value-list drop-down box: the text it shows and the integer
// it stands for.
#pragma once

#include <string>

struct CComboValue {
  int nValue = 0;
  std::string sText;
};
