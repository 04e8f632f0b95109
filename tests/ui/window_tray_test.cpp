// The tray icon on the real window: a click or double click, the menu on the
// right button's press with its "Open", "Sync Now" and "Exit", the tip with
// the last result, and a hidden window's failures told beside the icon.
#include "framework/cursor.h"
#include "framework/testing/popup_menu_recorder.h"
#include "res/resource_ids.h"
#include "tests/ui/qt_window_test.h"
#include "ui/tray_icon.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kMouseMove = 0x0200;
constexpr UINT kRightButtonUp = 0x0205;

class WindowTrayTest : public QtWindowTest {
 protected:
  // The user does `mouseMessage` over the program's icon, and the window
  // handles what follows from it.
  void ClickIcon(UINT mouseMessage) {
    ASSERT_TRUE(m_tray->Click(IDR_MAINFRAME, mouseMessage));
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents();
  }
};

TEST_F(WindowTrayTest, AClickOrADoubleClickShowsTheWindowWithTheFocusOnHideWhereOpenOnlyShowsIt) {
  CPopupMenuRecorder menus(ID_TRAY_OPEN);
  Start();
  // Focus given in a window that was never active does not stay put.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  Edit(IDC_EVERY).setFocus();
  Dialog().ShowWindow(SW_HIDE);
  ClickIcon(WM_RBUTTONDOWN);
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().focusWidget(), &Edit(IDC_EVERY)) << "Open leaves the focus where it was";

  for (const UINT click : {WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SCOPED_TRACE(click);
    Edit(IDC_EVERY).setFocus();
    Dialog().ShowWindow(SW_HIDE);
    ClickIcon(click);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
    EXPECT_EQ(Window().focusWidget(), &Button(IDC_HIDE));
  }
}

TEST_F(WindowTrayTest, TheRightButtonsPressShowsTheMenuWithOpenAsItsDefault) {
  CPopupMenuRecorder menus;
  Start(SW_HIDE);
  ClickIcon(WM_RBUTTONDOWN);
  ASSERT_EQ(menus.Menus().size(), 1U);
  const CPopupMenuRecorder::Shown& menu = menus.Menus().front();
  EXPECT_EQ(menu.items, (std::vector<CPopupMenuRecorder::Item>{
                            {"Open", ID_TRAY_OPEN}, {"Sync Now", ID_TRAY_SYNC_NOW}, {"Exit", ID_TRAY_EXIT}}));
  EXPECT_EQ(menu.defaultCommand, static_cast<int>(ID_TRAY_OPEN));
  EXPECT_EQ(menu.flags, TPM_RIGHTALIGN | TPM_RIGHTBUTTON);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(menu.at.x, cursor.x);
  EXPECT_EQ(menu.at.y, cursor.y);
  EXPECT_FALSE(Window().isVisible()) << "a dismissed menu changes nothing";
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
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Window().isVisible());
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
