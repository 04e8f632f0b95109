// The program's start and end through its application object theApp: the
// "StartUp" switch, and Exit ending the message loop with code 0. The window
// is the real one; the settings store is private, the notification area and
// message boxes are the test's and the clock is simulated.
#include "app/zentrik_app.h"

#include "framework/command_line.h"
#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "framework/testing/fake_tray_host.h"
#include "framework/testing/message_box_recorder.h"
#include "platform/serial_device.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "settings/options.h"
#include "sim/simulator.h"
#include "tests/ui/private_settings_home.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class ZentrikAppTest : public ::testing::Test {
 protected:
  ZentrikAppTest() {
    TestApplication();
    InstallClockBackend(&m_clock);
  }
  ~ZentrikAppTest() override {
    delete theApp.m_pMainWnd;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClosePort();
    InstallClockBackend(nullptr);
  }

  // Start-up with the program's arguments.
  void StartWith(std::vector<const char*> argv) {
    AfxSetCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
  }
  QWidget& Window() { return CNativeWindow::Required(*theApp.m_pMainWnd); }
  // Runs the message loop as the program does, until it ends.
  int Run() {
    // A loop that never ends fails the test instead of hanging it.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });
    return theApp.Run();
  }

  PrivateSettingsHome m_home;
  std::optional<CFakeTrayHost> m_tray{std::in_place};
  CMessageBoxRecorder m_boxes;
  CSimulatedClock m_clock{SYSTEMTIME{2024, 6, 6, 15, 12, 0, 0, 0}};
};

TEST_F(ZentrikAppTest, APlainStartShowsTheWindowAndExitEndsWithCodeZero) {
  StartWith({"/usr/bin/Zentrik"});
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(m_tray->TipOf(IDR_MAINFRAME), "Meridane");

  nmeasim::SimOptions options;
  options.faults.silent = true;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  ASSERT_EQ(StartSyncRead("$GPRMC", receiver.DevicePath(), "baud=4800 parity=N data=8 stop=1",
                          theApp.m_pMainWnd->GetSafeHwnd()),
            1);
  ASSERT_EQ(OpenSerialDevice(receiver.DevicePath()).device, nullptr) << "the read holds the port";

  theApp.m_pMainWnd->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_TRUE(m_tray->Icons().empty());
  EXPECT_NE(OpenSerialDevice(receiver.DevicePath()).device, nullptr) << "the port is closed";
  EXPECT_EQ(theApp.GetProfileString("Options", "sPort", "<none>"), "COM1") << "the settings are saved";
  EXPECT_TRUE(std::filesystem::exists(m_home.SettingsFile()));
}

TEST_F(ZentrikAppTest, TheStartUpSwitchStartsInTheTray) {
  StartWith({"/usr/bin/Zentrik", "StartUp"});
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(m_tray->Icons().size(), 1U);

  theApp.m_pMainWnd->PostMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_EXIT, BN_CLICKED), 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(m_tray->Icons().empty());
}

TEST_F(ZentrikAppTest, TheSwitchInAnotherFormShowsTheWindow) {
  for (const char* last : {"startup", "StartUp ", "/StartUp"}) {
    SCOPED_TRACE(last);
    // A new notification area each time: a window made where the last one
    // was would find that one's icon in the old.
    m_tray.reset();
    m_tray.emplace();
    StartWith({"/usr/bin/Zentrik", last});
    EXPECT_EQ(Window().isVisible(), last[0] != '/');
    delete theApp.m_pMainWnd;
  }
}

TEST_F(ZentrikAppTest, WithoutATrayTheStartUpSwitchStartsMinimised) {
  m_tray.reset();
  m_tray.emplace(false);
  StartWith({"/usr/bin/Zentrik", "StartUp"});
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Window().isMinimized());
}

}  // namespace
