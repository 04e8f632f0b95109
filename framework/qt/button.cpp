/*
 * Sets and reads the check state of a button through the toolkit widget behind its window. Both
 * methods get the widget from Button, which throws when the window is no button, and handle a
 * QCheckBox apart because of its third, partly checked state.
 */
#include "framework/button.h"

#include "framework/qt/native_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>

#include <stdexcept>

namespace {

QAbstractButton& Button(const CWnd& wnd) {
  auto* button = dynamic_cast<QAbstractButton*>(&CNativeWindow::Required(wnd));
  if (button == nullptr) throw std::logic_error("the window is no button");
  return *button;
}

// An exclusive group keeps one button checked; unchecking the checked one
// must leave the group with none.
void SetChecked(QAbstractButton& button, bool checked) {
  QButtonGroup* group = button.group();
  if (group != nullptr) group->setExclusive(false);
  button.setChecked(checked);
  if (group != nullptr) group->setExclusive(true);
}

}  // namespace

void CButton::SetCheck(int nCheck) {
  QAbstractButton& button = Button(*this);
  if (auto* checkBox = dynamic_cast<QCheckBox*>(&button); checkBox != nullptr && nCheck == BST_INDETERMINATE) {
    checkBox->setCheckState(Qt::PartiallyChecked);
    return;
  }
  // Any value but BST_UNCHECKED checks the button, including BST_INDETERMINATE when it is no check
  // box.
  SetChecked(button, nCheck != BST_UNCHECKED);
}

int CButton::GetCheck() const {
  const QAbstractButton& button = Button(*this);
  if (const auto* checkBox = dynamic_cast<const QCheckBox*>(&button)) {
    switch (checkBox->checkState()) {
      case Qt::Checked: return BST_CHECKED;
      case Qt::PartiallyChecked: return BST_INDETERMINATE;
      case Qt::Unchecked: return BST_UNCHECKED;
    }
  }
  // Reached by widgets other than check boxes, which are just checked or not.
  return button.isChecked() ? BST_CHECKED : BST_UNCHECKED;
}
