// The toolkit's side of CWnd: what a window does to its widget.
#include "framework/wnd.h"

#include "framework/call_wnd_proc.h"
#include "framework/qt/dialog_widget.h"
#include "framework/qt/native_window.h"
#include "framework/qt/resource_images.h"
#include "framework/qt/window_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <stdexcept>

namespace {

// Timers and posted messages are kept by the dialog's widget, so PostMessage, SetTimer and
// KillTimer all come through here. Any other kind of widget throws; only WM_QUIT is posted without
// passing this check.
CDialogWidget& DialogWidgetOf(const CWnd& wnd) {
  auto* dialog = dynamic_cast<CDialogWidget*>(&CNativeWindow::Required(wnd));
  if (dialog == nullptr) throw std::logic_error("only a dialog window has timers and a message queue");
  return *dialog;
}

}  // namespace

CWnd::CWnd() = default;

// The toolkit has handled what it handles before a message reaches the
// window.
LRESULT AfxSystemWindowProc(CWnd&, UINT, WPARAM, LPARAM) { return 0; }

CWnd::~CWnd() = default;

// The result tells whether the window was visible before the call, so it is read before anything
// changes. Showing normally and minimising apply to top-level windows; a control given either
// command is simply shown.
BOOL CWnd::ShowWindow(int nCmdShow) {
  QWidget& widget = CNativeWindow::Required(*this);
  const BOOL wasVisible = widget.isVisible() ? TRUE : FALSE;
  if (nCmdShow == SW_HIDE) {
    widget.hide();
  } else if (nCmdShow == SW_SHOWNORMAL && widget.isWindow()) {
    widget.showNormal();
  } else if (nCmdShow == SW_MINIMIZE && widget.isWindow()) {
    widget.showMinimized();
  } else {
    widget.show();
  }
  return wasVisible;
}

// Qt counts a control as visible only while its parents are shown too, so a control in a hidden
// dialog gives FALSE.
BOOL CWnd::IsWindowVisible() const { return CNativeWindow::Required(*this).isVisible() ? TRUE : FALSE; }

// The result is the earlier state turned round: TRUE when the window was disabled. Qt also reports
// a control as disabled while its parent is, so a control in a disabled dialog gives TRUE whatever
// its own setting.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  QWidget& widget = CNativeWindow::Required(*this);
  const BOOL wasDisabled = widget.isEnabled() ? FALSE : TRUE;
  widget.setEnabled(bEnable != FALSE);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return CNativeWindow::Required(*this).isEnabled() ? TRUE : FALSE; }

void CWnd::SetFocus() {
  QWidget& widget = CNativeWindow::Required(*this);
  if (widget.isWindow()) {
    widget.activateWindow();
  } else {
    // With this reason a one-line edit keeps its selection and cursor; a Tab reason would select
    // its whole text.
    widget.setFocus(Qt::OtherFocusReason);
  }
}

// Called on a control, this brings forward the top-level window that holds it.
BOOL CWnd::SetForegroundWindow() {
  QWidget* window = CNativeWindow::Required(*this).window();
  window->raise();
  window->activateWindow();
  return TRUE;
}

void CWnd::SetTipText(const std::string& text) { CNativeWindow::Required(*this).setToolTip(ToWindowText(text)); }

// The top-level test comes first, so such a window takes the text as its title whatever its class.
// A widget of none of these kinds ignores the text.
void CWnd::SetWindowText(const std::string& text) {
  QWidget& widget = CNativeWindow::Required(*this);
  if (widget.isWindow()) {
    widget.setWindowTitle(ToWindowText(text));
  } else if (auto* edit = dynamic_cast<QLineEdit*>(&widget)) {
    // As on Windows, a text too long for the field shows its beginning.
    edit->setText(ToWindowText(text));
    edit->setCursorPosition(0);
  } else if (auto* multiLine = dynamic_cast<QPlainTextEdit*>(&widget)) {
    multiLine->setPlainText(ToMultiLineText(text));
  } else if (auto* combo = dynamic_cast<QComboBox*>(&widget)) {
    combo->setEditText(ToWindowText(text));
    // A box that takes no typing has no line edit, and setEditText leaves it unchanged.
    if (combo->lineEdit() != nullptr) combo->lineEdit()->setCursorPosition(0);
  } else if (auto* button = dynamic_cast<QAbstractButton*>(&widget)) {
    button->setText(ToWindowText(text));
  } else if (auto* group = dynamic_cast<QGroupBox*>(&widget)) {
    group->setTitle(ToWindowText(text));
  } else if (auto* label = dynamic_cast<QLabel*>(&widget)) {
    label->setText(ToWindowText(text));
  }
}

// Tests the kinds in the same order as SetWindowText, so a text is read from where it was put. A
// widget of no known kind gives an empty text.
std::string CWnd::GetWindowText() const {
  const QWidget& widget = CNativeWindow::Required(*this);
  if (widget.isWindow()) return FromWindowText(widget.windowTitle());
  if (const auto* edit = dynamic_cast<const QLineEdit*>(&widget)) return FromWindowText(edit->text());
  if (const auto* multiLine = dynamic_cast<const QPlainTextEdit*>(&widget)) {
    return FromMultiLineText(multiLine->document()->toRawText());
  }
  if (const auto* combo = dynamic_cast<const QComboBox*>(&widget)) return FromWindowText(combo->currentText());
  if (const auto* button = dynamic_cast<const QAbstractButton*>(&widget)) return FromWindowText(button->text());
  if (const auto* group = dynamic_cast<const QGroupBox*>(&widget)) return FromWindowText(group->title());
  if (const auto* label = dynamic_cast<const QLabel*>(&widget)) return FromWindowText(label->text());
  return {};
}

void CWnd::SetIcon(HICON hIcon, BOOL) { CNativeWindow::Required(*this).window()->setWindowIcon(IconOf(hIcon)); }

void CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_QUIT ends the program's event loop instead of reaching the window, and wParam becomes the
  // loop's exit code.
  if (message == WM_QUIT) {
    const auto exitCode = static_cast<int>(wParam);
    // Queued, the exit waits for the event loop, even one not yet started, where a direct call
    // would have no effect.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    return;
  }
  DialogWidgetOf(*this).Post(message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) { return DialogWidgetOf(*this).SetTimer(nIDEvent, nElapse); }

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return DialogWidgetOf(*this).KillTimer(nIDEvent); }
