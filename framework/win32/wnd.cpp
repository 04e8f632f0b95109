// Windows' side of CWnd: what a window does to its real window.
#include "framework/wnd.h"

#include "framework/call_wnd_proc.h"
#include "framework/win32/image_calls.h"
#include "framework/win32/native_window.h"
#include "framework/win32/resource_images.h"
#include "framework/win32/window_calls.h"

namespace {

void* Hwnd(const CWnd& wnd) { return CNativeWindow::Required(wnd).hwnd; }

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() = default;

BOOL CWnd::ShowWindow(int nCmdShow) {
  CNativeWindow& native = CNativeWindow::Required(*this);
  // Set first, so that code run by the messages ShowWindow sends already finds it. Hiding counts
  // as a choice too.
  native.visibilityChosen = true;
  return win32::ShowWindow(native.hwnd, nCmdShow) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const { return win32::IsWindowVisible(Hwnd(*this)) ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL bEnable) { return win32::EnableWindow(Hwnd(*this), bEnable != FALSE) ? TRUE : FALSE; }

BOOL CWnd::IsWindowEnabled() const { return win32::IsWindowEnabled(Hwnd(*this)) ? TRUE : FALSE; }

void CWnd::SetFocus() {
  void* window = Hwnd(*this);
  // A top-level window is activated; only a control has a dialog around it to move the focus.
  if (win32::IsTopLevel(window)) {
    win32::ActivateDialog(window);
  } else {
    win32::SetFocus(window);
  }
}

// Called on a control, this brings its whole dialog forward.
BOOL CWnd::SetForegroundWindow() { return win32::SetForegroundWindow(win32::TopLevelOf(Hwnd(*this))) ? TRUE : FALSE; }

// The text ends at its first NUL; without one, find returns npos and substr keeps everything.
void CWnd::SetWindowText(const std::string& text) { win32::SetText(Hwnd(*this), text.substr(0, text.find('\0'))); }

std::string CWnd::GetWindowText() const { return win32::GetText(Hwnd(*this)); }

void CWnd::SetTipText(const std::string& text) { win32::SetTipText(Hwnd(*this), text); }

// Returns before the message is handled, so whatever lParam points to must outlive this call.
void CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  win32::PostTo(Hwnd(*this), message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
  const UINT_PTR id = win32::SetTimer(Hwnd(*this), nIDEvent, nElapse);
  // Only a timer that started is recorded; starting the same id again overwrites its period.
  if (id != 0) CNativeWindow::Required(*this).timerPeriods[id] = nElapse;
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  // The period is forgotten even if Windows then finds no such timer.
  CNativeWindow::Required(*this).timerPeriods.erase(nIDEvent);
  return win32::KillTimer(Hwnd(*this), nIDEvent) ? TRUE : FALSE;
}

LRESULT AfxSystemWindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  void* window = CNativeWindow::Of(wnd);
  // A CWnd without a real window answers 0 here, while the calls above go through Required.
  if (window == nullptr) return 0;
  return win32::DefaultDialogProcedure(window, message, wParam, lParam);
}

void CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  // The same flag picks both the image size and the icon slot, so the two agree.
  win32::SetIcon(Hwnd(*this), WindowsIcon(hIcon, win32::SystemIconSize(bBigIcon != FALSE)), bBigIcon != FALSE);
}
