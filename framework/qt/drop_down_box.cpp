#include "framework/qt/drop_down_box.h"

#include <QAbstractItemView>
#include <QTimer>

void CDropDownBox::showPopup() {
  if (m_onDropDown) m_onDropDown();
  m_bClosing = false;
  QComboBox::showPopup();
}

// The toolkit closes the list first and reports the chosen item after, in
// the same turn of the event loop; the report still counts as the list's
// until that turn is over or the user acts on the closed box.
void CDropDownBox::hidePopup() {
  QComboBox::hidePopup();
  m_bClosing = true;
  QTimer::singleShot(0, this, [this] { m_bClosing = false; });
}

void CDropDownBox::ShowChosenItemTip() {
  bool bHasItemTips = false;
  for (int i = 0; i < count() && !bHasItemTips; ++i) bHasItemTips = itemData(i, Qt::ToolTipRole).isValid();
  if (bHasItemTips) setToolTip(itemData(currentIndex(), Qt::ToolTipRole).toString());
}

bool CDropDownBox::IsDropped() const { return m_bClosing || view()->isVisible(); }

void CDropDownBox::keyPressEvent(QKeyEvent* event) {
  m_bClosing = false;
  QComboBox::keyPressEvent(event);
}

void CDropDownBox::mousePressEvent(QMouseEvent* event) {
  m_bClosing = false;
  QComboBox::mousePressEvent(event);
}
