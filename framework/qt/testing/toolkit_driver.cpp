// The toolkit's side of driving windows in tests, on Qt: its own test
// library's event loop, keys and mouse clicks, and the timers its event
// dispatcher knows.
#include "framework/testing/toolkit_driver.h"

#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "framework/qt/window_text.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace {

Qt::Key KeyOf(UINT virtualKey) {
  switch (virtualKey) {
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_F1: return Qt::Key_F1;
    default: throw std::logic_error("no Qt key for virtual key " + std::to_string(virtualKey));
  }
}

}  // namespace

void StartTestToolkit() { TestApplication(); }

// As the test library's qWaitFor, but every pass also delivers what was
// posted during it (a menu's command, posted as the menu closes), so that
// even a pass with no time left leaves nothing waiting.
bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  if (done()) return true;
  const QDeadlineTimer deadline(timeout);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    const qint64 left = deadline.remainingTime();
    if (left <= 0) return false;
    QTest::qSleep(static_cast<int>(std::min<qint64>(left, 10)));
  }
}

void ReleaseDeletedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

std::optional<UINT> RunningTimerPeriod(const CWnd& window) {
  const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&CNativeWindow::Required(window));
  if (timers.isEmpty()) return std::nullopt;
  if (timers.size() > 1) throw std::logic_error("the window runs more than one timer");
  return static_cast<UINT>(timers.front().interval);
}

void ClickButton(CWnd& button) {
  auto* widget = dynamic_cast<QAbstractButton*>(&CNativeWindow::Required(button));
  if (widget == nullptr) throw std::logic_error("the window is no button");
  QTest::mouseClick(widget, Qt::LeftButton);
}

void ClickCloseBox(CWnd& window) { CNativeWindow::Required(window).close(); }

void PressKey(CWnd& control, UINT virtualKey) {
  QWidget& widget = CNativeWindow::Required(control);
  widget.setFocus();
  QTest::keyClick(&widget, KeyOf(virtualKey));
}

void TypeText(CWnd& edit, const std::string& text) {
  QWidget& native = CNativeWindow::Required(edit);
  // A drop-down box that takes typing has a one-line edit of its own.
  auto* box = dynamic_cast<QComboBox*>(&native);
  auto* widget = box != nullptr ? box->lineEdit() : dynamic_cast<QLineEdit*>(&native);
  if (widget == nullptr) throw std::logic_error("the window is no one-line edit");
  widget->setFocus();
  widget->clear();
  QTest::keyClicks(widget, ToWindowText(text));
}

bool WaitUntilActive(const CWnd& window) { return QTest::qWaitForWindowActive(&CNativeWindow::Required(window)); }

bool HasFocus(const CWnd& control) {
  QWidget& widget = CNativeWindow::Required(control);
  return widget.window()->focusWidget() == &widget;
}

bool IsMinimised(const CWnd& window) { return CNativeWindow::Required(window).isMinimized(); }
