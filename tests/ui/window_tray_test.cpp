// The tray icon on the real window: a click or double click, the menu on the
// right button's press with its "Open", "Sync Now", "History" and "Exit", the tip with
// the last result, and a hidden window's failures told beside the icon.
#include "framework/cursor.h"
#include "framework/testing/popup_menu_recorder.h"
#include "res/resource_ids.h"
#include "tests/ui/zentrik_window_test.h"
#include "ui/tray_icon.h"

#include <gtest/gtest.h>

#include <chrono>

#include <vector>

namespace {

constexpr UINT kMouseMove = 0x0200;
constexpr UINT kRightButtonUp = 0x0205;

class WindowTrayTest : public ZentrikWindowTest {
 protected:
  // The user does `mouseMessage` over the program's icon, and the window
  // handles what follows from it.
  void ClickIcon(UINT mouseMessage) {
    ASSERT_TRUE(m_tray->Click(IDR_MAINFRAME, mouseMessage));
    Wait(std::chrono::milliseconds{0});
  }
};

TEST_F(WindowTrayTest, AClickOrADoubleClickShowsTheWindowWithTheFocusOnHideWhereOpenOnlyShowsIt) {
  CPopupMenuRecorder menus(ID_TRAY_OPEN);
  Start();
  // Focus given in a window that was never active does not stay put.
  ASSERT_TRUE(WaitUntilActive(Dialog()));
  Control(Dialog(), IDC_EVERY).SetFocus();
  Dialog().ShowWindow(SW_HIDE);
  ClickIcon(WM_RBUTTONDOWN);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(HasFocus(IDC_EVERY)) << "Open leaves the focus where it was";

  for (const UINT click : {WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SCOPED_TRACE(click);
    Control(Dialog(), IDC_EVERY).SetFocus();
    Dialog().ShowWindow(SW_HIDE);
    ClickIcon(click);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(WaitUntilActive(Dialog()));
    EXPECT_TRUE(HasFocus(IDC_HIDE));
  }
}

TEST_F(WindowTrayTest, TheRightButtonsPressShowsTheMenuWithOpenAsItsDefault) {
  CPopupMenuRecorder menus;
  Start(SW_HIDE);
  ClickIcon(WM_RBUTTONDOWN);
  ASSERT_EQ(menus.Menus().size(), 1U);
  const CPopupMenuRecorder::Shown& menu = menus.Menus().front();
  EXPECT_EQ(menu.items, (std::vector<CPopupMenuRecorder::Item>{
                            {"Open", ID_TRAY_OPEN},
                            {"Sync Now", ID_TRAY_SYNC_NOW},
                            {"History", ID_TRAY_HISTORY},
                            {"Exit", ID_TRAY_EXIT}}));
  EXPECT_EQ(menu.defaultCommand, static_cast<int>(ID_TRAY_OPEN));
  EXPECT_EQ(menu.flags, TPM_RIGHTALIGN | TPM_RIGHTBUTTON);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(menu.at.x, cursor.x);
  EXPECT_EQ(menu.at.y, cursor.y);
  EXPECT_FALSE(Visible()) << "a dismissed menu changes nothing";
}

TEST_F(WindowTrayTest, OtherMouseEventsAndOtherIconsDoNothing) {
  struct Case {
    WPARAM icon;
    LPARAM mouseMessage;
  };
  const std::vector<Case> cases = {
      {IDR_MAINFRAME, kRightButtonUp}, {IDR_MAINFRAME, kMouseMove}, {IDR_MAINFRAME + 1, WM_LBUTTONUP},
      {IDR_MAINFRAME + 1, WM_LBUTTONDBLCLK}, {IDR_MAINFRAME + 1, WM_RBUTTONDOWN},
  };
  CPopupMenuRecorder menus(ID_TRAY_OPEN);
  Start(SW_HIDE);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.mouseMessage);
    EXPECT_EQ(Dialog().SendMessage(WM_TRAY_NOTIFY, each.icon, each.mouseMessage), 1) << "handled all the same";
    Wait(std::chrono::milliseconds{0});
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(menus.Menus().empty());
  }
}

TEST_F(WindowTrayTest, ExitInTheMenuEndsTheProgramWhileTheWindowIsHidden) {
  CPopupMenuRecorder menus(ID_TRAY_EXIT);
  Start(SW_HIDE);
  ClickIcon(WM_RBUTTONDOWN);
  EXPECT_EQ(m_app.m_pMainWnd, nullptr) << "the window is gone";
  EXPECT_TRUE(m_tray->Icons().empty());
  EXPECT_EQ(Stored("nEvery"), "10") << "the settings were saved";
}

}  // namespace
