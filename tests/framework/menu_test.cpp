// Menus from resources, popup menus and the dialog's window menu.
#include "framework/menu.h"

#include "framework/testing/popup_menu_recorder.h"
#include "tests/framework/test_dialog.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Item = CPopupMenuRecorder::Item;

// Every test starts from a module holding one menu, 130, whose single popup has Open (32771), a
// separator and Exit (32772).
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    module.menus.push_back({130, {{"PopUp", 0, {{"Open", 32771, {}}, {}, {"Exit", 32772, {}}}}}});
    AfxSetResourceHandle(&module);
  }
  // This body runs before the members are destroyed, so the handle is cleared while the module it
  // points to still exists.
  ~MenuTest() override { AfxSetResourceHandle(nullptr); }

  // Sends the event synchronously, so its effects can be checked on return. The widget position
  // (5, 5) and the screen position (105, 205) differ, which shows which of them places the menu.
  void RightClickOnTheDialog() {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
    QCoreApplication::sendEvent(&dialog.Widget(), &event);
  }

  CResourceModule module;
  CTestDialog dialog;
};

TEST_F(MenuTest, ALoadedMenuHoldsItsPopupWithItsItems) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(130));
  const CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetMenuItemCount(), 3);
  EXPECT_EQ(popup->GetMenuString(0), "Open");
  EXPECT_EQ(popup->GetMenuItemID(0), 32771U);
  EXPECT_TRUE(popup->IsSeparator(1));
  EXPECT_EQ(popup->GetMenuItemID(2), 32772U);
  // The module has no menu 131, so this load must fail.
  EXPECT_FALSE(menu.LoadMenu(131));
}

TEST_F(MenuTest, TheChosenCommandIsPostedToTheOwnerAfterTheMenuCloses) {
  // The recorder plays the user and picks Exit.
  CPopupMenuRecorder menus(32772);
  CMenu menu;
  menu.LoadMenu(130);
  CMenu* popup = menu.GetSubMenu(0);
  // FALSE means that 32771 is a command id, not a position.
  EXPECT_TRUE(popup->SetMenuDefaultItem(32771, FALSE));
  popup->TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, 300, 200, &dialog);

  ASSERT_EQ(menus.Menus().size(), 1U);
  const CPopupMenuRecorder::Shown& shown = menus.Menus()[0];
  EXPECT_EQ(shown.items, (std::vector<Item>{{"Open", 32771}, {"", 0}, {"Exit", 32772}}));
  EXPECT_EQ(shown.defaultCommand, 32771);
  EXPECT_EQ(shown.flags, TPM_RIGHTALIGN | TPM_RIGHTBUTTON);
  EXPECT_EQ(shown.at.x, 300);
  // The command is posted rather than sent, so this check must come before the loop turns; the
  // wait below then lets it arrive.
  EXPECT_TRUE(dialog.Commands().empty()) << "not while the menu is tracked";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Commands().empty(); }));
  EXPECT_EQ(dialog.Commands(), std::vector<int>{32772});
}

TEST_F(MenuTest, ADismissedMenuSendsNothing) {
  // Zero stands for closing the menu without a choice.
  CPopupMenuRecorder menus(0);
  CMenu menu;
  menu.LoadMenu(130);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTALIGN, 0, 0, &dialog);
  // Turns the loop once, so a wrongly posted command would have arrived before the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.Commands().empty());
}

TEST_F(MenuTest, TheDialogsContextMenuIsItsWindowMenuAndSendsSystemCommands) {
  CPopupMenuRecorder menus(16);
  RightClickOnTheDialog();
  EXPECT_TRUE(menus.Menus().empty()) << "an empty window menu is not shown";

  CMenu* windowMenu = dialog.GetSystemMenu(FALSE);
  ASSERT_NE(windowMenu, nullptr);
  windowMenu->AppendMenu(MF_SEPARATOR);
  windowMenu->AppendMenu(MF_STRING, 16, "&About Zentrik...");
  RightClickOnTheDialog();
  ASSERT_EQ(menus.Menus().size(), 1U);
  EXPECT_EQ(menus.Menus()[0].items, (std::vector<Item>{{"", 0}, {"&About Zentrik...", 16}}));
  EXPECT_EQ(menus.Menus()[0].at.x, 105);
  // No wait is needed here: the system command has already been handled when the right click
  // returns, unlike a popup's posted command.
  ASSERT_EQ(dialog.Seen(WM_SYSCOMMAND).size(), 1U);
  EXPECT_EQ(dialog.Seen(WM_SYSCOMMAND)[0].wParam, 16U);
}

}  // namespace
