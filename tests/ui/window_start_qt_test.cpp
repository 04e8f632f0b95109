// What the started window shows of itself that only the toolkit tells: the
// title bar's icon, and the context menu that stands for Windows' window
// menu.
#include "framework/testing/popup_menu_recorder.h"
#include "res/resource_ids.h"
#include "tests/ui/qt_window_test.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using WindowStartQtTest = QtWindowTest;

TEST_F(WindowStartQtTest, TheWindowHasTheProgramsIconAndItsContextMenuIsTheWindowMenu) {
  Start();
  EXPECT_FALSE(Window().windowIcon().isNull());
  CPopupMenuRecorder menus;
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), Window().mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&Window(), &request);
  ASSERT_EQ(menus.Menus().size(), 1U);
  EXPECT_EQ(menus.Menus().back().items,
            (std::vector<CPopupMenuRecorder::Item>{{"", 0}, {"&About Zentrik...", IDM_ABOUTBOX}}));
}

}  // namespace
