/*
 * Ties a CWnd to its QWidget through a QPointer, so a widget destroyed elsewhere reads as nullptr
 * in Of and makes Required throw.
 */
#include "framework/qt/native_window.h"

#include <stdexcept>

QWidget* CNativeWindow::Of(const CWnd& wnd) { return wnd.m_pNative ? wnd.m_pNative->widget.data() : nullptr; }

QWidget& CNativeWindow::Required(const CWnd& wnd) {
  QWidget* widget = Of(wnd);
  if (widget == nullptr) throw std::logic_error("the window object has no window");
  return *widget;
}

void CNativeWindow::Attach(CWnd& wnd, QWidget* widget) {
  wnd.m_pNative = std::make_unique<CNativeWindow>();
  wnd.m_pNative->widget = widget;
}
