#include "framework/edit.h"

#include "framework/qt/native_window.h"

#include <QLineEdit>

#include <stdexcept>

void CEdit::SetSel(int nStartChar, int nEndChar) {
  auto* edit = dynamic_cast<QLineEdit*>(&CNativeWindow::Required(*this));
  if (edit == nullptr) throw std::logic_error("only a one-line edit selects by position");
  const int end = nEndChar < 0 ? static_cast<int>(edit->text().size()) : nEndChar;
  edit->setSelection(nStartChar, end - nStartChar);
}
