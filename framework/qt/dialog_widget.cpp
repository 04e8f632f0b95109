#include "framework/qt/dialog_widget.h"

#include "framework/call_wnd_proc.h"
#include "framework/menu.h"
#include "framework/qt/menu_tracking.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

class CPostedMessageEvent final : public QEvent {
 public:
  CPostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
      : QEvent(Type()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
};

class CTimerTickEvent final : public QEvent {
 public:
  explicit CTimerTickEvent(UINT_PTR nIDEvent) : QEvent(Type()), m_nIDEvent(nIDEvent) {}

  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  UINT_PTR m_nIDEvent;
};

WPARAM CommandParam(int id, WORD code) { return MAKEWPARAM(static_cast<WORD>(id), code); }

}  // namespace

CDialogWidget::CDialogWidget(CWnd& owner) : m_pOwner(&owner) { installEventFilter(this); }

void CDialogWidget::Disown() {
  m_pOwner = nullptr;
  m_pWindowMenu = nullptr;
}

void CDialogWidget::Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pOwner != nullptr) AfxCallWndProc(*m_pOwner, message, wParam, lParam);
}

void CDialogWidget::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  QCoreApplication::postEvent(this, new CPostedMessageEvent(message, wParam, lParam));
}

UINT_PTR CDialogWidget::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
  KillTimer(nIDEvent);
  const auto interval = static_cast<int>(std::min<UINT>(nElapse, std::numeric_limits<int>::max()));
  m_timers[nIDEvent] = startTimer(interval);
  return nIDEvent;
}

BOOL CDialogWidget::KillTimer(UINT_PTR nIDEvent) {
  const auto found = m_timers.find(nIDEvent);
  if (found == m_timers.end()) return FALSE;
  killTimer(found->second);
  m_timers.erase(found);
  m_waitingTicks.erase(nIDEvent);
  return TRUE;
}

void CDialogWidget::WatchKeys(QWidget& control) {
  control.installEventFilter(this);
  for (QWidget* inner : control.findChildren<QWidget*>()) inner->installEventFilter(this);
}

// A window shown again comes back where it was, not where the window
// manager puts new windows. The window asks for its place explicitly: the
// toolkit still holds the old position, so a plain move would change nothing,
// and a window that asks for no place gets the window manager's choice.
void CDialogWidget::setVisible(bool visible) {
  m_bVisibilityChosen = true;
  if (!visible && isVisible()) m_lastPlace = geometry().topLeft();
  if (visible && !isVisible() && m_lastPlace) {
    if (QWindow* window = windowHandle()) window->setPosition(*m_lastPlace);
  }
  QWidget::setVisible(visible);
}

bool CDialogWidget::event(QEvent* event) {
  if (event->type() == CTimerTickEvent::Type()) {
    DeliverTick(static_cast<const CTimerTickEvent&>(*event).m_nIDEvent);
    return true;
  }
  if (event->type() != CPostedMessageEvent::Type()) return QWidget::event(event);
  const auto& posted = static_cast<const CPostedMessageEvent&>(*event);
  Deliver(posted.m_message, posted.m_wParam, posted.m_lParam);
  return true;
}

// Keys that reach a window of a control's own, such as a drop-down box's open
// list, are that window's: there Esc and Enter close the list and nothing
// else.
bool CDialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && InThisWindow(watched) &&
      HandleDialogKey(static_cast<const QKeyEvent&>(*event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool CDialogWidget::InThisWindow(const QObject* watched) const {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget == nullptr || widget->window() == this;
}

// The keys a dialog takes for itself wherever the focus is, as long as no
// Shift, Ctrl or Alt is held (Ctrl+Enter still starts a new line in a
// multi-line edit).
bool CDialogWidget::HandleDialogKey(const QKeyEvent& key) {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PressEnter();
      return true;
    case Qt::Key_Escape:
      Deliver(WM_COMMAND, CommandParam(IDCANCEL, BN_CLICKED), 0);
      return true;
    case Qt::Key_F1:
      Deliver(WM_COMMAND, CommandParam(static_cast<int>(ID_HELP), BN_CLICKED), 0);
      return true;
    default:
      return false;
  }
}

// Enter presses the push button that has the focus, otherwise the default
// button; a dialog without one gets IDOK.
void CDialogWidget::PressEnter() {
  if (auto* focused = dynamic_cast<QPushButton*>(focusWidget())) {
    focused->click();
  } else if (m_pDefaultButton != nullptr) {
    m_pDefaultButton->click();
  } else {
    Deliver(WM_COMMAND, CommandParam(IDOK, BN_CLICKED), 0);
  }
}

// A tick is queued, not handled inside the toolkit's timer event: the toolkit
// does not fire a timer again while its own event is being handled, so a
// message box opened by a tick would stop that timer for as long as the box
// stays open. Queued, the next ticks are handled in the box's loop. As with
// window timers, one tick of a timer waits at most; a killed timer's waiting
// tick is dropped.
void CDialogWidget::timerEvent(QTimerEvent* event) {
  const auto found = std::ranges::find_if(m_timers, [&](const auto& timer) { return timer.second == event->timerId(); });
  if (found == m_timers.end() || !m_waitingTicks.insert(found->first).second) return;
  QCoreApplication::postEvent(this, new CTimerTickEvent(found->first));
}

void CDialogWidget::DeliverTick(UINT_PTR nIDEvent) {
  if (m_waitingTicks.erase(nIDEvent) == 0 || !m_timers.contains(nIDEvent)) return;
  Deliver(WM_TIMER, nIDEvent, 0);
}

// The close box asks the window menu's Close, which by default becomes
// WM_CLOSE; the window's handling decides whether it goes away.
void CDialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  Deliver(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CDialogWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (m_pWindowMenu == nullptr || m_pWindowMenu->GetMenuItemCount() == 0) return;
  const UINT command = TrackMenu(*m_pWindowMenu, TPM_LEFTALIGN, event->globalPos());
  if (command != 0) Deliver(WM_SYSCOMMAND, command, 0);
}
