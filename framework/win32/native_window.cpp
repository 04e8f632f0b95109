/*
 * Ties a CWnd to its window handle: Of gives nullptr when there is none, where Required throws.
 */
#include "framework/win32/native_window.h"

#include <stdexcept>

void* CNativeWindow::Of(const CWnd& wnd) { return wnd.m_pNative ? wnd.m_pNative->hwnd : nullptr; }

CNativeWindow& CNativeWindow::Required(const CWnd& wnd) {
  if (!wnd.m_pNative || wnd.m_pNative->hwnd == nullptr) throw std::logic_error("the window object has no window");
  return *wnd.m_pNative;
}

void CNativeWindow::Attach(CWnd& wnd, void* hwnd) {
  // Replaces the whole state, so an earlier handle's timers and message handling are forgotten.
  wnd.m_pNative = std::make_unique<CNativeWindow>();
  wnd.m_pNative->hwnd = hwnd;
}
