// The toolkit's side of a CWnd: the widget it stands for. Tests reach the real
// widgets through it as well.
#pragma once

#include "framework/wnd.h"

#include <QPointer>
#include <QWidget>

struct CNativeWindow {
  QPointer<QWidget> widget;

  // The widget of `wnd`, or nullptr when none is attached (or it is gone).
  static QWidget* Of(const CWnd& wnd);
  // The widget of `wnd`; a window without one is a programming error.
  static QWidget& Required(const CWnd& wnd);
  static void Attach(CWnd& wnd, QWidget* widget);
};
