// The main window's fixture with the toolkit's widgets at hand, for the
// tests that look at what only Qt has: a widget's class, its focus chain,
// an open list's view, the title bar's icon.
#pragma once

#include "tests/ui/zentrik_window_test.h"

#include <QStringList>
#include <Qt>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class QtWindowTest : public ZentrikWindowTest {
 protected:
  QWidget& Window();
  QLineEdit& Edit(int id);
  QPlainTextEdit& Lines(int id);
  QComboBox& Box(int id);
  QAbstractButton& Button(int id);
  QStringList Items(int id);

  using ZentrikWindowTest::Press;
  void Press(int focusedId, Qt::Key key);
};
