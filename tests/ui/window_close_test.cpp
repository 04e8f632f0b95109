// Leaving the screen: the keys, the close box, "Hide" without a tray, and
// the Exit command; the port messages that close the serial link.
#include "framework/message_box.h"
#include "framework/registered_message.h"
#include "res/resource_ids.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "tests/ui/receiver_window_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kLine = "baud=4800 parity=N data=8 stop=1";

class WindowCloseTest : public ReceiverWindowTest {
 protected:
  // The receiver sends nothing until told: a synchronisation read on it
  // waits.
  void StartWaitingRead() {
    ASSERT_EQ(StartSyncRead("$GPRMC", WindowPortReceiver::kPort, kLine, Dialog().GetSafeHwnd()), 1);
    ASSERT_TRUE(PortIsHeld());
  }
};

TEST_F(WindowCloseTest, EnterWithTheFocusOnABoxIsHide) {
  Start();
  Type(IDC_EVERY, "20");
  Press(IDC_PORT, VK_RETURN);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Stored("nEvery"), "20");
}

TEST_F(WindowCloseTest, EscIsExit) {
  Start();
  Type(IDC_EVERY, "20");
  Press(IDC_PORT, VK_ESCAPE);
  EXPECT_EQ(m_app.m_pMainWnd, nullptr) << "the window is gone";
  EXPECT_EQ(Stored("nEvery"), "20");
}

TEST_F(WindowCloseTest, TheCloseBoxOnlyHides) {
  Store("nEvery", 25);
  Start();
  StartWaitingRead();
  Type(IDC_EVERY, "30");
  Choose(IDC_PORT, "COM2");
  ClickCloseBox(Dialog());
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Stored("nEvery"), "25");
  EXPECT_EQ(Stored("sPort"), "<none>");
  EXPECT_EQ(m_tray->Icons().size(), 1U);
  EXPECT_EQ(TimerPeriod(), 25 * 60000);
  EXPECT_TRUE(PortIsHeld()) << "a running read goes on";
  EXPECT_EQ(Text(IDC_EVERY), "30") << "the controls keep their values while hidden";
}

TEST_F(WindowCloseTest, ExitStoresRemovesTheIconStopsTheReadAndEndsTheWindow) {
  Start();
  StartWaitingRead();
  Choose(IDC_PORT, "COM7");
  Click(IDCANCEL);
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(Stored("sPort"), "COM7");
  EXPECT_TRUE(m_tray->Icons().empty());
  EXPECT_FALSE(PortIsHeld());
}

TEST_F(WindowCloseTest, TheSessionsEndStopsTheReadAndSavesNothing) {
  Start();
  StartWaitingRead();
  Choose(IDC_PORT, "COM7");
  Dialog().SendMessage(WM_ENDSESSION, TRUE);
  EXPECT_FALSE(PortIsHeld());
  EXPECT_EQ(Stored("sPort"), "<none>");
}

TEST_F(WindowCloseTest, ExitFromTheTrayMenuWhileHidden) {
  Start(SW_HIDE);
  EXPECT_FALSE(Visible());
  Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_EXIT, BN_CLICKED));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(Stored("nEvery"), "10");
  EXPECT_TRUE(m_tray->Icons().empty());
}

// A tick whose port fails shows a box; Exit chosen from the tray while it is
// open must leave the window object to the tick's handler, which carries on
// once the box closes, and end it after. The tick is a real one, due at once.
TEST_F(WindowCloseTest, ExitWhileATicksBoxIsOpenEndsTheWindowAfterTheTick) {
  Store("sPort", "COM2");
  MakeCom2Missing();
  CZentrikDlg& dialog = Start();
  int boxes = 0;
  bool aliveAfterExit = false;
  SetMessageBoxHook([&](const std::string&, UINT) {
    if (boxes++ == 0) {
      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_EXIT, BN_CLICKED));
      aliveAfterExit = m_app.m_pMainWnd == &dialog;
    }
    return IDOK;
  });
  dialog.SetTimer(SYNC_TIMER_ID, 1);
  const bool ended = WaitFor([this] { return m_app.m_pMainWnd == nullptr; });
  SetMessageBoxHook(nullptr);
  ASSERT_TRUE(ended) << "Exit did not end the window";
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(aliveAfterExit) << "the tick's handler was still running";
  EXPECT_TRUE(m_tray->Icons().empty());
}

// The installer's request to end the program, before it replaces its files.
TEST_F(WindowCloseTest, TheInstallersRequestIsExit) {
  Start();
  Type(IDC_EVERY, "20");
  StartWaitingRead();
  Dialog().SendMessage(RegisterWindowMessage(kExitRequestName));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  EXPECT_EQ(Stored("nEvery"), "20");
  EXPECT_TRUE(m_tray->Icons().empty());
  EXPECT_FALSE(PortIsHeld());
}

TEST_F(WindowCloseTest, WithoutATrayHideAndTheCloseBoxMinimise) {
  m_tray.reset();
  m_tray.emplace(false);
  Start();
  Click(IDC_HIDE);
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(Minimised());
  EXPECT_EQ(Stored("nEvery"), "10");

  Dialog().ShowWindow(SW_SHOWNORMAL);
  EXPECT_FALSE(Minimised());
  ClickCloseBox(Dialog());
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(Minimised());
}

}  // namespace
