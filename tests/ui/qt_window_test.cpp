/*
 * Gives tests typed access to the Qt widgets behind the dialog's controls. The accessors look a
 * control up by id, take its native widget and cast it, so a wrong id or widget kind ends in an
 * exception and not in a null pointer.
 */
#include "tests/ui/qt_window_test.h"

#include "framework/qt/native_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The cast is to a reference, so a widget of another class throws std::bad_cast.
template <class Widget>
Widget& WidgetOf(const CWnd& wnd) {
  return dynamic_cast<Widget&>(CNativeWindow::Required(wnd));
}

}  // namespace

QWidget& QtWindowTest::Window() { return CNativeWindow::Required(Dialog()); }

QLineEdit& QtWindowTest::Edit(int id) { return WidgetOf<QLineEdit>(Control(Dialog(), id)); }

QPlainTextEdit& QtWindowTest::Lines(int id) { return WidgetOf<QPlainTextEdit>(Control(Dialog(), id)); }

QComboBox& QtWindowTest::Box(int id) { return WidgetOf<QComboBox>(Control(Dialog(), id)); }

QAbstractButton& QtWindowTest::Button(int id) { return WidgetOf<QAbstractButton>(Control(Dialog(), id)); }

QStringList QtWindowTest::Items(int id) {
  const QComboBox& box = Box(id);
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

void QtWindowTest::Press(int focusedId, Qt::Key key) {
  QWidget& control = CNativeWindow::Required(Control(Dialog(), focusedId));
  // The key goes straight to this widget; focus is set first so that handlers asking for the
  // focused widget find it.
  control.setFocus();
  QTest::keyClick(&control, key);
}
