// The toolkit's combo box changes its selection by itself when the first
// item arrives or the selected one goes; a drop-down box here does neither,
// and its text field keeps what it shows until told otherwise.
#include "framework/combo_box.h"

#include "framework/qt/drop_down_box.h"
#include "framework/qt/native_window.h"
#include "framework/qt/sorted_combo_box.h"
#include "framework/qt/window_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

#include <stdexcept>

namespace {

QComboBox& Box(const CWnd& wnd) {
  auto* box = dynamic_cast<QComboBox*>(&CNativeWindow::Required(wnd));
  if (box == nullptr) throw std::logic_error("the window is no drop-down box");
  return *box;
}

// After any equal items, so equal texts keep the order they were added in.
int SortedPosition(const QComboBox& box, const QString& text) {
  // Relies on the items being in order already. Case is ignored and comparison goes by character:
  // "COM10" lands before "COM2", and "com1" added to "COM1", "COM2" gets position 1.
  int position = 0;
  while (position < box.count() && QString::compare(box.itemText(position), text, Qt::CaseInsensitive) <= 0) {
    ++position;
  }
  return position;
}

void Select(QComboBox& box, int position, const QString& shownText) {
  // The index goes first because changing it also changes the text field, which is then set to the
  // text wanted.
  box.setCurrentIndex(position);
  box.setEditText(shownText);
}

}  // namespace

int CComboBox::GetCount() const { return Box(*this).count(); }

int CComboBox::DeleteString(UINT nIndex) {
  QComboBox& box = Box(*this);
  // The index is unsigned, so a -1 passed in becomes a huge value and is refused here.
  if (nIndex >= static_cast<UINT>(box.count())) return CB_ERR;
  const auto position = static_cast<int>(nIndex);
  const int selected = box.currentIndex();
  // Read before the removal, which can change both the selection and the text.
  const QString shown = box.currentText();
  box.removeItem(position);
  // With A, B, C and B chosen, deleting position 1 leaves nothing chosen, B still shown and 2
  // returned. Deleting A instead needs no repair: the toolkit moves the index from 1 to 0 and B
  // stays chosen.
  if (selected == position) Select(box, -1, shown);
  return box.count();
}

int CComboBox::AddString(const std::string& text) {
  QComboBox& box = Box(*this);
  const QString item = ToWindowText(text);
  const int position = IsSortedComboBox(box) ? SortedPosition(box, item) : box.count();
  const int selected = box.currentIndex();
  const QString shown = box.currentText();
  box.insertItem(position, item);
  // Undoes the toolkit's choice of the first item to arrive. An existing selection stays on its
  // item, as the toolkit shifts the index when something is inserted before it.
  if (selected < 0) Select(box, -1, shown);
  return position;
}

int CComboBox::SetCurSel(int nSelect) {
  QComboBox& box = Box(*this);
  // -1 is thus the way to clear the selection and the text, and it returns CB_ERR even though it
  // did so.
  if (nSelect < 0 || nSelect >= box.count()) {
    Select(box, -1, QString());
    return CB_ERR;
  }
  box.setCurrentIndex(nSelect);
  return nSelect;
}

void CComboBox::SelectEditText() {
  if (QLineEdit* edit = Box(*this).lineEdit()) edit->selectAll();
}

int CComboBox::GetCurSel() const {
  const int selected = Box(*this).currentIndex();
  return selected < 0 ? CB_ERR : selected;
}

std::string CComboBox::GetLBText(int nIndex) const {
  const QComboBox& box = Box(*this);
  if (nIndex < 0 || nIndex >= box.count()) return {};
  return FromWindowText(box.itemText(nIndex));
}

BOOL CComboBox::GetDroppedState() const {
  const QComboBox& box = Box(*this);
  if (const auto* dropDown = dynamic_cast<const CDropDownBox*>(&box)) return dropDown->IsDropped() ? TRUE : FALSE;
  return box.view()->isVisible() ? TRUE : FALSE;
}

// The list's own frame and scroll bar come on top of the widest text.
void CComboBox::FitDroppedWidth() {
  QComboBox& box = Box(*this);
  const QFontMetrics metrics = box.view()->fontMetrics();
  int widest = 0;
  for (int i = 0; i < box.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box.itemText(i)));
  const int chrome = box.view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * box.view()->frameWidth() +
                     2 * metrics.averageCharWidth();
  // With a widest text of 120, a scroll bar of 16, a frame of 1 and an average character of 7, the
  // extra is 16 + 4 + 14 = 34 and the list needs 154; a box 200 wide still gets 200.
  box.view()->setMinimumWidth(std::max(box.width(), widest + chrome));
}

int CComboBox::SetItemTip(int nIndex, const std::string& text) {
  QComboBox& box = Box(*this);
  if (nIndex < 0 || nIndex >= box.count()) return CB_ERR;
  box.setItemData(nIndex, ToWindowText(text), Qt::ToolTipRole);
  // The changed item may be the chosen one, whose tip the box itself shows.
  if (auto* dropDown = dynamic_cast<CDropDownBox*>(&box)) dropDown->ShowChosenItemTip();
  return nIndex;
}
