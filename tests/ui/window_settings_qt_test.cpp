// The drop-down boxes' keys, which the toolkit's own box handles: the
// closed box's arrow keys and its open list.
#include "res/resource_ids.h"
#include "tests/ui/qt_window_test.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using WindowSettingsQtTest = QtWindowTest;

// The arrow keys on a closed box once changed its value and sent the focus
// on to "Hide", so that a second Down reached "Exit" and Enter ended the
// program.
TEST_F(WindowSettingsQtTest, ArrowKeysOnAClosedBoxKeepTheFocusThereAndAChoiceInTheOpenListMovesItToHide) {
  Start();
  for (const int id : {IDC_PORT, IDC_BAUD, IDC_PARITY, IDC_DATA, IDC_STOP, IDC_BUFF_SIZE, IDC_TIME_CMD}) {
    SCOPED_TRACE(id);
    QComboBox& box = Box(id);
    box.setFocus();
    const int first = box.currentIndex();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), first + 1);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.currentIndex(), first) << "the second key changed the box too";
    EXPECT_EQ(Window().focusWidget(), &box);

    box.showPopup();
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(box.currentIndex(), first + 1);
    EXPECT_EQ(Window().focusWidget(), &Button(IDC_HIDE));
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(Window().isVisible());
}

}  // namespace
