// The demonstration in the window: started as `Zentrik --simulate`, the
// program reads the simulated receiver as COM1 and sets a stand-in clock.
// The window is the real one; the settings store is private and the
// notification area and message boxes are the test's. The test's own
// simulated clock stays installed underneath, so a demonstration that failed
// to put its stand-in in place would show here, not on the computer's clock.
#include "app/demonstration.h"

#include "app/zentrik_app.h"
#include "framework/command_line.h"
#include "framework/dialog.h"
#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"
#include "framework/testing/fake_tray_host.h"
#include "framework/testing/message_box_recorder.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "tests/ui/private_settings_home.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

class DemonstrationTest : public ::testing::Test {
 protected:
  DemonstrationTest() {
    TestApplication();
    InstallClockBackend(&m_clock);
    m_demonstration.emplace();
  }
  ~DemonstrationTest() override {
    delete theApp.m_pMainWnd;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ClosePort();
    InstallClockBackend(nullptr);
  }

  void Start() {
    const char* argv[] = {"/usr/bin/Zentrik", "--simulate"};
    AfxSetCommandLine(2, argv);
    ASSERT_TRUE(theApp.InitInstance());
  }
  CDialog& Dialog() { return static_cast<CDialog&>(*theApp.m_pMainWnd); }
  template <class Widget>
  Widget& Control(int id) {
    auto* widget = qobject_cast<Widget*>(&CNativeWindow::Required(*Dialog().GetDlgItem(id)));
    if (widget == nullptr) throw std::logic_error("control " + std::to_string(id) + " is of another kind");
    return *widget;
  }
  void Click(int id) { Dialog().PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }

  PrivateSettingsHome m_home;
  CFakeTrayHost m_tray;
  CMessageBoxRecorder m_boxes;
  CSimulatedClock m_clock{SYSTEMTIME{2024, 6, 4, 6, 15, 12, 0, 0}};
  std::optional<CDemonstration> m_demonstration;
};

TEST_F(DemonstrationTest, TheWindowSaysSoAndShowsWhichDeviceIsCom1) {
  Start();
  EXPECT_EQ(CNativeWindow::Required(Dialog()).windowTitle().toStdString(), DemonstrationTitle());
  const QComboBox& ports = Control<QComboBox>(IDC_PORT);
  EXPECT_EQ(ports.itemData(0, Qt::ToolTipRole).toString(), CDemoReceiver::kDeviceName) << "no device of the system";
  EXPECT_EQ(ports.itemData(1, Qt::ToolTipRole).toString(), "/dev/ttyS1");
}

// A returning user's port once made the demonstration fail ("/dev/ttyUSB0
// initiation failure!"), and the demonstration's choices were saved over the
// user's.
TEST_F(DemonstrationTest, SyncNowAndReadPortWorkOnTheSimulatedReceiverWhateverIsStoredAndNothingIsSaved) {
  std::filesystem::create_directories(m_home.SettingsFile().parent_path());
  const std::string before = "[Options]\nnEvery=15\nsPort=/dev/ttyUSB0\n\n[Ports]\nCOM3=/dev/ttyUSB7\n";
  std::ofstream(m_home.SettingsFile()) << before;
  Start();
  EXPECT_EQ(Control<QComboBox>(IDC_PORT).currentText(), "COM1");
  EXPECT_EQ(Control<QLineEdit>(IDC_EVERY).text(), "15") << "the rest of the user's settings";
  Click(IDC_SYNC_NOW);
  EXPECT_TRUE(QTest::qWaitFor(
      [this] { return Control<QLineEdit>(IDC_STATUS).text().startsWith("Synchronization OK. Clock set by "); },
      10000));
  EXPECT_TRUE(m_clock.AcceptedSettings().empty()) << "the stand-in clock was set";
  EXPECT_TRUE(Control<QLineEdit>(IDC_TIME_AFTER).text().contains(':'));

  Click(IDC_READ_PORT);
  EXPECT_TRUE(QTest::qWaitFor(
      [this] { return Control<QPlainTextEdit>(IDC_BUFFER).toPlainText().startsWith("========= Bytes Recieved: 1024"); },
      10000));
  EXPECT_TRUE(m_boxes.Boxes().empty());

  Click(IDCANCEL);
  QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });
  EXPECT_EQ(theApp.Run(), 0);
  m_demonstration.reset();
  std::ifstream stored(m_home.SettingsFile());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), before);
}

}  // namespace
