// A sentence the link cannot date by its burst's start, through the window.
// Linux's alone: under Wine a null-modem cable hands the port its bytes in
// pieces whose gaps look like a burst's start, so whether the sentence is
// dated that way is not the test's to choose there.
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "tests/support/after_build.h"
#include "tests/ui/receiver_window_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {


const std::string kRmc = RmcAfterTheFixturesClock();
const std::string kZda = Sentence({"GPZDA", "201530.00", "04", "07", AfterBuild("{YYYY}"), "02", "00"});

using WindowSyncTimingTest = ReceiverWindowTest;

TEST_F(WindowSyncTimingTest, ASentenceTimedFromItsEndSaysHowLateTheClockMayBe) {
  Start();
  Click(IDC_SYNC_NOW);
  // Straight after the start, with no silence before it: where the burst
  // began, nothing tells, and nothing better comes within the listening time.
  std::string bytes = kRmc;
  while (bytes.size() < 2 * SYNC_CHUNK_SIZE) bytes += kZda;
  Send(bytes);
  ASSERT_TRUE(WaitFor([this] { return ShowsSyncResult(); }));
  const std::string status = Text(IDC_STATUS);
  EXPECT_TRUE(status.starts_with("Synchronization OK. Clock set by ")) << status;
  EXPECT_TRUE(status.ends_with(" ms. May be set late by up to 1000 ms.")) << status;
  EXPECT_EQ(Text(IDC_BUFFER), Cut(kRmc));
  EXPECT_EQ(m_clock.AcceptedSettings().size(), 1U);
}

}  // namespace
