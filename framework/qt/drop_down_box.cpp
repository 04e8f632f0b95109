#include "framework/qt/drop_down_box.h"

void CDropDownBox::showPopup() {
  if (m_onDropDown) m_onDropDown();
  QComboBox::showPopup();
}
