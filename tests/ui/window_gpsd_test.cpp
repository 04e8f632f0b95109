// The window with COM1 mapped to a real gpsd that shares the simulated
// receiver, as a user whose receiver gpsd owns sets it up.
#include "res/resource_ids.h"
#include "serial/port_choices.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/scoped_environment.h"
#include "tests/ui/receiver_window_test.h"
#include "report/result_texts.h"

// gpsd is a Linux daemon, so these tests are Linux's alone; they look at
// the boxes' tips, which the framework cannot read back.
#include "framework/qt/native_window.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

const std::string kRmc = RmcAfterTheFixturesClock();

class WindowGpsdTest : public ReceiverWindowTest {
 protected:
  WindowGpsdTest() : m_gpsd(m_receiver.DevicePath()) { m_app.WriteProfileString("Ports", "COM1", m_gpsd.Address()); }

  QComboBox& Box(int id) { return dynamic_cast<QComboBox&>(CNativeWindow::Required(Control(Dialog(), id))); }

  // gpsd relays once it has made out the receiver's sentences, which may take
  // it a burst or two: the receiver sends until the window has its result.
  bool SendUntil(const std::function<bool()>& done, const std::string& sentences) {
    for (int burst = 0; burst < 20; ++burst) {
      SendForSync(sentences);
      if (WaitFor(done, 500ms)) return true;
    }
    return false;
  }

  PrivateGpsd m_gpsd;
};

TEST_F(WindowGpsdTest, Com1ThroughGpsdSynchronisesCapturesAndTurnsTheLineBoxesOff) {
  Start();
  const QString tip = QString::fromStdString(GpsdLineSettingsText("COM1", m_gpsd.Address()));
  for (const int id : {IDC_BAUD, IDC_PARITY, IDC_DATA, IDC_STOP}) {
    EXPECT_FALSE(Box(id).isEnabled()) << id;
    EXPECT_EQ(Box(id).toolTip(), tip) << id;
  }

  Click(IDC_SYNC_NOW);
  ASSERT_TRUE(SendUntil([this] { return ShowsSyncResult(); }, kRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by ")) << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kRmc));
  // 12:15:30 plus the time since the burst began, which includes the run's
  // listening for the next bursts.
  EXPECT_TRUE(Text(IDC_TIME_AFTER).starts_with("12:15:3")) << Text(IDC_TIME_AFTER);

  Click(IDC_READ_PORT);
  ASSERT_TRUE(SendUntil([this] { return Text(IDC_BUFFER).starts_with("========="); }, kRmc));
  EXPECT_TRUE(Text(IDC_BUFFER).starts_with("========= Bytes Recieved: 1024 =========\r\n")) << Text(IDC_BUFFER);
  EXPECT_TRUE(m_boxes.Boxes().empty());

  // Another port has a line of its own again.
  Choose(IDC_PORT, "COM2");
  for (const int id : {IDC_BAUD, IDC_PARITY, IDC_DATA, IDC_STOP}) {
    EXPECT_TRUE(Box(id).isEnabled()) << id;
    EXPECT_EQ(Box(id).toolTip(), "") << id;
  }
}

TEST_F(WindowGpsdTest, TheListOffersARunningGpsdAndKeepsItWhileChosen) {
  const std::optional<std::string> previous = EnvironmentValue(kOfferedGpsdVariable);
  setenv(kOfferedGpsdVariable, m_gpsd.Address().c_str(), 1);
  const std::string gpsd = m_gpsd.Address();
  const auto openList = [this] {
    Box(IDC_PORT).showPopup();
    Box(IDC_PORT).hidePopup();
    return Items(IDC_PORT);
  };
  Start();
  EXPECT_EQ(Items(IDC_PORT).end()[-2], gpsd) << "after the devices present, before the search";
  Choose(IDC_PORT, gpsd);
  EXPECT_FALSE(Box(IDC_BAUD).isEnabled());
  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sPort"), m_gpsd.Address());

  m_gpsd.Stop();
  EXPECT_EQ(openList().end()[-2], gpsd) << "the choice stays listed while gpsd is stopped";
  EXPECT_EQ(Box(IDC_PORT).currentText().toStdString(), gpsd);
  Choose(IDC_PORT, "COM2");
  EXPECT_EQ(std::ranges::count(openList(), gpsd), 0);
  EXPECT_TRUE(m_boxes.Boxes().empty());
  RestoreEnvironment(kOfferedGpsdVariable, previous);
}

}  // namespace
