// What the user's keys and the close box do to a dialog.
#include "framework/qt/native_window.h"
#include "tests/framework/test_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace test_dialog;

class DialogKeysTest : public ::testing::Test {
 protected:
  // Moves the focus before sending the key, because what Enter does depends on the control that
  // has it.
  void PressIn(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget& control = dialog.Item(id);
    control.setFocus();
    QTest::keyClick(&control, key, modifiers);
  }

  CTestDialog dialog;
};

TEST_F(DialogKeysTest, EnterPressesTheDefaultButtonUnlessAnotherPushButtonHasTheFocus) {
  struct Case {
    int focused;
    int command;
  };
  // A check box is not a push button, so Enter there still goes to the default button, as it does
  // in a multi-line edit when Ctrl is not held. Only kOther takes the key for itself.
  for (const Case each : {Case{kNumber, kDefault}, Case{kList, kDefault}, Case{kLines, kDefault},
                          Case{kCheck, kDefault}, Case{kDefault, kDefault}, Case{kOther, kOther}}) {
    SCOPED_TRACE(each.focused);
    const std::size_t before = dialog.Commands().size();
    PressIn(each.focused, Qt::Key_Return);
    // Exactly one command may be added, so a key handled by both the control and the dialog would
    // fail here.
    ASSERT_EQ(dialog.Commands().size(), before + 1);
    EXPECT_EQ(dialog.Commands().back(), each.command);
  }
  // Qt reports the keypad's Enter as a key of its own, Key_Enter, not as Key_Return.
  PressIn(kNumber, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(dialog.Commands().back(), kDefault) << "the keypad's Enter too";
}

TEST_F(DialogKeysTest, CtrlEnterInAMultiLineEditStartsANewLine) {
  PressIn(kLines, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(dialog.Commands().empty());
}

TEST_F(DialogKeysTest, EnterWithADisabledDefaultButtonDoesNothing) {
  // Enter must not fall through to another button either: the command list stays empty.
  dialog.GetDlgItem(kDefault)->EnableWindow(FALSE);
  PressIn(kNumber, Qt::Key_Return);
  EXPECT_TRUE(dialog.Commands().empty());
}

TEST_F(DialogKeysTest, EscIssuesCancelAndF1TheHelpCommand) {
  PressIn(kList, Qt::Key_Escape);
  PressIn(kLines, Qt::Key_F1);
  EXPECT_EQ(dialog.Commands(), (std::vector<int>{IDCANCEL, static_cast<int>(ID_HELP)}));
}

// In an open list Esc and Enter belong to the list: Esc closes it, Enter
// chooses the highlighted item; neither reaches the dialog's buttons.
TEST_F(DialogKeysTest, EscAndEnterInAnOpenListOnlyCloseTheList) {
  dialog.UpdateData(FALSE);
  dialog.m_list.AddString("one");
  dialog.m_list.AddString("two");
  auto& box = static_cast<QComboBox&>(dialog.Item(kList));
  dialog.Widget().show();
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    box.setFocus();
    box.showPopup();
    // Without this check the later one for a closed list would also pass if the list had never
    // opened.
    ASSERT_TRUE(box.view()->isVisible());
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), key);
    EXPECT_FALSE(box.view()->isVisible()) << "the list closed";
    // Choosing an item may send the list's own notification, which carries the id kList. A command
    // with another id would mean that the key had reached the dialog. The loop covers all commands
    // so far, including those of earlier rounds.
    for (const int command : dialog.Commands()) EXPECT_EQ(command, kList) << "no button was pressed";
  }
  EXPECT_EQ(box.currentText(), "two") << "Enter chose the highlighted item";
  PressIn(kList, Qt::Key_Escape);
  EXPECT_EQ(dialog.Commands().back(), IDCANCEL) << "with the list closed, Esc is the dialog's again";
}

TEST_F(DialogKeysTest, ClickingAButtonOrChoosingAnItemSendsItsCommand) {
  QTest::mouseClick(&dialog.Item(kOther), Qt::LeftButton);
  QTest::mouseClick(&dialog.Item(kCheck), Qt::LeftButton);
  dialog.UpdateData(FALSE);
  dialog.m_list.AddString("one");
  dialog.m_list.AddString("two");
  PressIn(kList, Qt::Key_Down);
  // Two clicks and one Down key make three messages; filling the list adds none. The control's id
  // is in the low word of wParam and the notification code in the high word, so these comparisons
  // check both. The size is asserted first because the elements are then indexed.
  const std::vector<CTestDialog::Message> commands = dialog.Seen(WM_COMMAND);
  ASSERT_EQ(commands.size(), 3U);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kOther, BN_CLICKED));
  EXPECT_EQ(commands[1].wParam, MAKEWPARAM(kCheck, BN_CLICKED));
  EXPECT_EQ(commands[2].wParam, MAKEWPARAM(kList, CBN_SELCHANGE));
}

TEST_F(DialogKeysTest, SelectingByProgramSendsNoCommand) {
  dialog.UpdateData(FALSE);
  dialog.m_list.AddString("one");
  // The same change made with the Down key does send CBN_SELCHANGE; only the user's choice is
  // notified.
  dialog.m_list.SetCurSel(0);
  EXPECT_TRUE(dialog.Commands().empty());
}

TEST_F(DialogKeysTest, TheCloseBoxAsksCloseThroughTheWindowMenuAndHidesByDefault) {
  dialog.ShowWindow(SW_SHOW);
  // Closing the widget must take the long way: one WM_SYSCOMMAND with SC_CLOSE, then one WM_CLOSE,
  // whose default hides the window. A count of two would mean the request had been sent twice.
  dialog.Widget().close();
  ASSERT_EQ(dialog.Seen(WM_SYSCOMMAND).size(), 1U);
  EXPECT_EQ(dialog.Seen(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
  EXPECT_EQ(dialog.Seen(WM_CLOSE).size(), 1U);
  EXPECT_FALSE(dialog.IsWindowVisible());
}

}  // namespace
