/*
 * Sets and reads the selection of a one-line edit by character position, translating between
 * Windows' start and end and the toolkit's start and length. Both methods reach the widget through
 * LineEdit, which throws for another widget class.
 */
#include "framework/edit.h"

#include "framework/qt/native_window.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

QLineEdit& LineEdit(const CWnd& wnd) {
  auto* edit = dynamic_cast<QLineEdit*>(&CNativeWindow::Required(wnd));
  if (edit == nullptr) throw std::logic_error("only a one-line edit selects by position");
  return *edit;
}

}  // namespace

void CEdit::SetSel(int nStartChar, int nEndChar) {
  QLineEdit* edit = &LineEdit(*this);
  // A negative end means the end of the text: SetSel(0, -1) on five characters selects all five.
  const int end = nEndChar < 0 ? static_cast<int>(edit->text().size()) : nEndChar;
  edit->setSelection(nStartChar, end - nStartChar);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  const QLineEdit& edit = LineEdit(*this);
  // Without a selection both positions are the cursor's; selectionStart would return -1.
  if (!edit.hasSelectedText()) {
    nStartChar = nEndChar = edit.cursorPosition();
    return;
  }
  nStartChar = edit.selectionStart();
  nEndChar = edit.selectionEnd();
}
