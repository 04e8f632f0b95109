/*
 * Shows a modal message box with an OK button, or hands text and type to a hook when one is set
 * and returns the hook's answer.
 */
#include "framework/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <utility>

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

QMessageBox::Icon IconFor(UINT type) {
  // The mask drops the other bits of `type`, such as the button choice, which would otherwise keep
  // the cases from matching.
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const std::string& text, UINT type) {
  if (Hook()) return Hook()(text, type);
  QMessageBox box(IconFor(type), QApplication::applicationDisplayName(),
                  QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
  box.exec();
  // OK is the only button, so closing the box another way also counts as IDOK.
  return IDOK;
}
