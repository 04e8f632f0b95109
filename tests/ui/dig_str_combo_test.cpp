/*
 * Exercises a drop-down that pairs each shown text with an integer, on real Qt widgets inside a
 * dialog. The fixture builds the dialog and attaches the box to one of its controls; the tests
 * then fill it, select by value or by text, and compare the control's own state with the pair read
 * back. A selection that finds no match must throw and leave nothing selected, while a read
 * without a selection falls back to the first item.
 */
#include "ui/dig_str_combo.h"

#include "framework/dialog.h"
#include "framework/invalid_arg_exception.h"
#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBox = 1;
constexpr int kSortedBox = 2;

// The dialog is declared before the box so that it is destroyed after it.
class DigStrComboTest : public ::testing::Test {
 protected:
  // The application object comes first, since Qt widgets cannot be created without one.
  DigStrComboTest() {
    TestApplication();
    dialog.CreateIndirect({1, "Boxes", 120, 60, 8, 0,
                           {{kBox, ControlKind::DropDown, "", 5, 5, 50, 50, WS_TABSTOP},
                            {kSortedBox, ControlKind::DropDown, "", 60, 5, 50, 50, WS_TABSTOP | CBS_SORT}}});
    box.SubclassDlgItem(kBox, &dialog);
  }

  void Fill(CDigStrCombo& target, const std::vector<std::pair<int, std::string>>& pairs) {
    target.ClearValues();
    for (const auto& [value, text] : pairs) target.AddValue(value, text);
  }
  void FillTimeCommands() { Fill(box, {{0, "$GPRMC"}, {1, "$GPZDA"}, {2, "$ZQZDA"}}); }
  // Asks the Qt widget rather than the wrapper, so a list out of step with the pairs shows up. The
  // cast throws if the control is not a combo box.
  QStringList ListOf(const CDigStrCombo& target) const {
    const auto& shown = dynamic_cast<QComboBox&>(CNativeWindow::Required(target));
    QStringList items;
    for (int i = 0; i < shown.count(); ++i) items << shown.itemText(i);
    return items;
  }

  CDialog dialog;
  CDigStrCombo box;
};

TEST_F(DigStrComboTest, SelectingByValueShowsTheItemAndReadsBothBack) {
  FillTimeCommands();
  box.SelectValue(2);
  EXPECT_EQ(box.GetCurSel(), 2);
  EXPECT_EQ(box.GetWindowText(), "$ZQZDA");
  EXPECT_EQ(box.GetSelectedValue(), 2);
  EXPECT_EQ(box.GetSelectedText(), "$ZQZDA");
}

TEST_F(DigStrComboTest, SelectingByTextComparesExactly) {
  Fill(box, {{1, "COM1"}, {2, "COM2"}});
  box.SelectText("COM2");
  EXPECT_EQ(box.GetSelectedValue(), 2);
  // Makes a valid selection first, so that CB_ERR below proves the failed call cleared it.
  box.SelectValue(1);
  EXPECT_THROW(box.SelectText("com1"), CInvalidArgException);
  EXPECT_EQ(box.GetCurSel(), CB_ERR) << "nothing selected after a failed selection";
  EXPECT_EQ(box.GetWindowText(), "");
  EXPECT_EQ(box.GetCount(), 2) << "the lists are unchanged";
}

TEST_F(DigStrComboTest, AnUnknownValueSelectsNothingAndThrows) {
  Fill(box, {{4800, "4800"}, {9600, "9600"}});
  box.SelectValue(9600);
  EXPECT_THROW(box.SelectValue(300), CInvalidArgException);
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
  EXPECT_EQ(box.GetWindowText(), "");
}

TEST_F(DigStrComboTest, ADoubledValueOrTextResolvesToItsFirstItem) {
  // Value 7 is at indexes 0 and 1, "first" at 0 and 2; selecting "first" must therefore read back
  // 7, not 8.
  Fill(box, {{7, "first"}, {7, "second"}, {8, "first"}});
  box.SelectValue(7);
  EXPECT_EQ(box.GetCurSel(), 0);
  box.SelectText("first");
  EXPECT_EQ(box.GetSelectedValue(), 7);
  EXPECT_EQ(box.GetCount(), 3) << "the same text twice gives two items";
}

TEST_F(DigStrComboTest, WithNothingSelectedTheFirstItemIsRead) {
  Fill(box, {{512, "512 bytes"}, {1024, "1 K bytes"}});
  EXPECT_EQ(box.GetCurSel(), CB_ERR);
  EXPECT_EQ(box.GetSelectedText(), "512 bytes");
  EXPECT_EQ(box.GetSelectedValue(), 512);
  box.SelectValue(1024);
  // Index 1 is selected here, so falling back to the first item would give "512 bytes" and be
  // noticed.
  box.SetWindowText("typed over");
  EXPECT_EQ(box.GetSelectedText(), "1 K bytes") << "typed text is never read";
}

TEST_F(DigStrComboTest, AnEmptyBoxThrowsOnEveryReadAndSelection) {
  box.ClearValues();
  EXPECT_THROW(box.GetSelectedText(), CInvalidArgException);
  EXPECT_THROW(box.GetSelectedValue(), CInvalidArgException);
  EXPECT_THROW(box.SelectValue(0), CInvalidArgException);
  EXPECT_THROW(box.SelectText(""), CInvalidArgException);
}

TEST_F(DigStrComboTest, ClearingEmptiesBothListsAndRefillingStartsAtZero) {
  FillTimeCommands();
  box.SelectValue(1);
  box.ClearValues();
  EXPECT_EQ(box.GetCount(), 0);
  EXPECT_THROW(box.GetSelectedValue(), CInvalidArgException) << "no pair is left";
  Fill(box, {{5, "five"}});
  // Had the three old items stayed, "five" would be at index 3.
  box.SelectText("five");
  EXPECT_EQ(box.GetCurSel(), 0);
  EXPECT_EQ(ListOf(box), QStringList{"five"});
}

TEST_F(DigStrComboTest, ASortedBoxGivenSortedItemsKeepsListAndPairsTogether) {
  CDigStrCombo sorted;
  sorted.SubclassDlgItem(kSortedBox, &dialog);
  // Added already in sort order, so the control's sorting moves nothing and index 1 is "2" in both
  // lists.
  Fill(sorted, {{1, "1"}, {2, "2"}});
  sorted.SelectText("2");
  EXPECT_EQ(sorted.GetSelectedValue(), 2);
  EXPECT_EQ(ListOf(sorted), (QStringList{"1", "2"}));
}

}  // namespace
