// The toolkit's side of driving windows in tests, on Qt: its own test
// library's event loop, keys and mouse clicks, and the timers its event
// dispatcher knows.
#include "framework/testing/toolkit_driver.h"

#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "framework/qt/window_text.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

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

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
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
  auto* widget = dynamic_cast<QLineEdit*>(&CNativeWindow::Required(edit));
  if (widget == nullptr) throw std::logic_error("the window is no one-line edit");
  widget->setFocus();
  widget->clear();
  QTest::keyClicks(widget, ToWindowText(text));
}

bool HasFocus(const CWnd& control) {
  QWidget& widget = CNativeWindow::Required(control);
  return widget.window()->focusWidget() == &widget;
}

bool IsMinimised(const CWnd& window) { return CNativeWindow::Required(window).isMinimized(); }
