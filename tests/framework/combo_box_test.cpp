// A drop-down box keeps its selection and text field as the program set them.
#include "framework/combo_box.h"

#include "framework/qt/native_window.h"
#include "tests/framework/test_dialog.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace test_dialog;

class ComboBoxTest : public ::testing::Test {
 protected:
  // The cast is unchecked, so the id must be that of a combo box.
  CComboBox& Box(int id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }
  QStringList Items(int id) {
    // Reads the items from the Qt widget itself, so the order is checked without going through
    // CComboBox. A control of another kind makes the cast throw.
    const auto& box = dynamic_cast<QComboBox&>(dialog.Item(id));
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
  }

  CTestDialog dialog;
};

TEST_F(ComboBoxTest, AddingSelectsNothingAndLeavesTheTextField) {
  CComboBox& box = Box(kList);
  box.SetWindowText("typed");
  EXPECT_EQ(box.AddString("COM1"), 0);
  EXPECT_EQ(box.AddString("COM2"), 1);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
  EXPECT_EQ(box.GetWindowText(), "typed");
  EXPECT_EQ(box.GetCount(), 2);
}

TEST_F(ComboBoxTest, SelectingShowsTheItemAndMinusOneEmptiesTheField) {
  CComboBox& box = Box(kList);
  box.AddString("COM1");
  box.AddString("COM2");
  EXPECT_EQ(box.SetCurSel(1), 1);
  EXPECT_EQ(box.GetWindowText(), "COM2");
  EXPECT_EQ(box.SetCurSel(-1), CB_ERR);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
  EXPECT_EQ(box.GetWindowText(), "");
  // The two items have the indexes 0 and 1, so 2 is one past the end.
  EXPECT_EQ(box.SetCurSel(2), CB_ERR) << "no such item";
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
}

TEST_F(ComboBoxTest, DeletingTheSelectedItemLeavesNoSelection) {
  CComboBox& box = Box(kList);
  for (const char* item : {"a", "b", "c"}) box.AddString(item);
  box.SetCurSel(2);
  // The return value is the number of items left, 2 of 3 here, not an index. The selected "c"
  // moves from index 2 to 1, so the next deletion, at index 1, removes the selected item itself.
  EXPECT_EQ(box.DeleteString(0), 2);
  EXPECT_EQ(box.GetCurSel(), 1) << "the selection moves with its item";
  EXPECT_EQ(box.DeleteString(1), 1);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
  EXPECT_EQ(box.GetWindowText(), "c") << "the text field keeps what it showed";
  EXPECT_EQ(box.DeleteString(5), CB_ERR);
}

TEST_F(ComboBoxTest, ASortedBoxPutsEachItemInPlaceIgnoringCase) {
  CComboBox& box = Box(kSorted);
  // Each result is the index where the item landed. "$gpzda" goes to 1, between "$GPRMC" and
  // "$ZQZDA"; if case counted, its lower-case g would sort after Z and give 2. "2" goes to the end
  // at 3, the first "1" takes that place from it, and the second "1" lands at 4, still before "2".
  EXPECT_EQ(box.AddString("$ZQZDA"), 0);
  EXPECT_EQ(box.AddString("$GPRMC"), 0);
  EXPECT_EQ(box.AddString("$gpzda"), 1);
  EXPECT_EQ(box.AddString("2"), 3);
  EXPECT_EQ(box.AddString("1"), 3);
  EXPECT_EQ(box.AddString("1"), 4) << "after an equal item";
  EXPECT_EQ(Items(kSorted), (QStringList{"$GPRMC", "$gpzda", "$ZQZDA", "1", "1", "2"}));
  Box(kList).AddString("b");
  Box(kList).AddString("a");
  EXPECT_EQ(Items(kList), (QStringList{"b", "a"})) << "an unsorted box keeps the order added";
}

}  // namespace
