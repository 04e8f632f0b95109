// A receiver unplugged while the window reads it: the simulator hangs up its
// pseudo-terminal, which only Linux has; a null-modem cable's far end going
// away leaves the window's port as it was.
#include "res/resource_ids.h"
#include "sim/simulator.h"
#include "tests/ui/receiver_window_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WindowMonitorUnplugTest = ReceiverWindowTest;

TEST_F(WindowMonitorUnplugTest, AReceiverUnpluggedDuringTheReadLeavesWhatItSentAndSaysSo) {
  // Two bursts at 4800 baud, far less than the capture, then it goes.
  nmeasim::SimOptions options;
  options.kinds = {nmeasim::SentenceKind::RMC, nmeasim::SentenceKind::ZDA};
  options.faults.hangUpAfterSeconds = 2;
  nmeasim::Simulator unplugged(options);
  m_app.WriteProfileString("Ports", "COM2", unplugged.DevicePath());
  Start();
  Choose(IDC_PORT, "COM2");
  Choose(IDC_BUFF_SIZE, "8 K bytes");
  Click(IDC_READ_PORT);
  unplugged.Start();
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_BUFFER).starts_with("========="); }));

  const std::string shown = Text(IDC_BUFFER);
  EXPECT_NE(shown.find("\r\n$GPRMC,"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\nThe port COM2 failed during the read.\r\n")) << shown;
  EXPECT_EQ(Text(IDC_ZDA_DETECTED), "Yes");
  EXPECT_NE(Text(IDC_COMMANDS).find("$GPZDA"), std::string::npos);
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
