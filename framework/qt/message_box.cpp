#include "framework/message_box.h"

#include "framework/qt/native_window.h"
#include "framework/win_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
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

// The box sits over the window it speaks for, as on Windows, where its owner
// is the active window: that window, else the program's shown main window;
// over a hidden one, the middle of the screen.
QWidget* BoxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  const CWinApp* app = AfxGetApp();
  QWidget* main = app != nullptr && app->m_pMainWnd != nullptr ? CNativeWindow::Of(*app->m_pMainWnd) : nullptr;
  return main != nullptr && main->isVisible() ? main : nullptr;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const std::string& text, UINT type) {
  if (Hook()) return Hook()(text, type);
  QMessageBox box(IconFor(type), QApplication::applicationDisplayName(),
                  QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  BoxOwner());
  box.exec();
  return IDOK;
}
