// "Find receiver...", the Port list's last item: the search over the serial
// ports present, its progress on the status line, and the best receiver's
// port, line and sentence in the boxes at its end, stored as a choice is.
// The ports are those of a private device folder, whose stable names lead
// to receivers on pseudo-terminals (Linux's /dev/serial: Windows lists its
// COM ports in the registry instead).
#include "platform/serial_device_list.h"
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "tests/support/private_device_folder.h"
#include "tests/ui/zentrik_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class WindowFindTest : public ZentrikWindowTest {
 protected:
  // A read still running posts to no window once it is gone.
  ~WindowFindTest() override {
    ClosePort();
    Destroy();
  }

  std::string PlugIn(const std::string& stableName, const nmeasim::SimOptions& options) {
    return m_devices.PlugIn(stableName, options);
  }

  PrivateDeviceFolder m_devices;
};

TEST_F(WindowFindTest, FindReceiverFillsTheSettingsOfTheReceiverAt38400) {
  nmeasim::SimOptions fastOptions;
  fastOptions.baud = 38400;
  const std::string fast = PlugIn("usb-u-blox_AG_u-blox_7-if00", fastOptions);
  nmeasim::SimOptions slowOptions;
  slowOptions.baud = 9600;
  slowOptions.talker = nmeasim::Talker::GN;
  PlugIn("usb-Prolific_PL2303-if00-port0", slowOptions);
  nmeasim::SimOptions quietOptions;
  quietOptions.faults.silent = true;
  PlugIn("usb-FTDI_FT232R_A9014ABC-if00-port0", quietOptions);

  Start();
  ASSERT_EQ(Items(IDC_PORT).back(), "Find receiver...");
  Choose(IDC_PORT, "Find receiver...");
  EXPECT_EQ(Text(IDC_PORT), "COM1") << "the box stands for its port while the search runs";
  EXPECT_EQ(Text(IDC_STATUS),
            "Looking for a receiver on 3 ports at 4800 to 115200 baud, listening only; this takes up to 15 s");
  std::set<std::string> statuses;
  ASSERT_TRUE(WaitFor(
      [&] {
        statuses.insert(Text(IDC_STATUS));
        return Text(IDC_STATUS).starts_with("Receiver found:");
      },
      30s))
      << Text(IDC_STATUS);
  EXPECT_TRUE(std::ranges::any_of(statuses, [](const std::string& s) { return s.ends_with(" %"); }))
      << "the progress showed";
  EXPECT_EQ(Text(IDC_STATUS), "Receiver found: " + fast + " at 38400 baud, talker GP, sends $GPRMC $GPZDA.");
  EXPECT_EQ(Text(IDC_PORT), ReadableDeviceName(fast));
  EXPECT_EQ(Text(IDC_BAUD), "38400");
  EXPECT_EQ(Text(IDC_PARITY), "N");
  EXPECT_EQ(Text(IDC_DATA), "8");
  EXPECT_EQ(Text(IDC_STOP), "1");
  EXPECT_EQ(Text(IDC_TIME_CMD), "$GPRMC");
  EXPECT_EQ(Stored("sPort"), "<none>") << "chosen, not yet stored";
  EXPECT_TRUE(m_boxes.Texts().empty());

  Click(IDC_HIDE);
  EXPECT_EQ(Stored("sPort"), fast);
  EXPECT_EQ(Stored("sBaud"), "38400");
}

// A synchronisation due while the search holds the ports waits for its end,
// and then reads the receiver it found.
TEST_F(WindowFindTest, SyncNowDuringTheSearchSynchronisesFromTheReceiverFound) {
  nmeasim::SimOptions options;
  options.baud = 19200;
  const std::string receiver = PlugIn("usb-u-blox_AG_u-blox_7-if00", options);
  Start();
  Choose(IDC_PORT, "Find receiver...");
  Click(IDC_SYNC_NOW);
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Looking for a receiver")) << Text(IDC_STATUS);
  ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATUS).starts_with("Synchronization OK."); }, 40s))
      << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_PORT), ReadableDeviceName(receiver));
  EXPECT_TRUE(m_boxes.Texts().empty());
}

// A search and a capture do not share the ports: each is refused while the
// other runs, with a box that says why, and each progress goes to its own
// field: the capture's count to the buffer, the search's to the status line.
TEST_F(WindowFindTest, ASearchAndACaptureEachWaitForTheOtherAndShowTheirOwnProgress) {
  nmeasim::SimOptions options;
  options.baud = 38400;
  const std::string receiver = PlugIn("usb-u-blox_AG_u-blox_7-if00", options);
  Start();
  Choose(IDC_PORT, ReadableDeviceName(receiver));
  Choose(IDC_BUFF_SIZE, "8 K bytes");
  Click(IDC_READ_PORT);
  ASSERT_TRUE(WaitFor([&] { return Text(IDC_BUFFER).find("\r\nReceived ") != std::string::npos; }))
      << Text(IDC_BUFFER).substr(0, 300);
  const std::string statusBefore = Text(IDC_STATUS);

  Choose(IDC_PORT, "Find receiver...");
  ASSERT_EQ(m_boxes.Texts(), std::vector<std::string>{"The search for a receiver did not start: a capture is "
                                                      "reading " + receiver + ". Stop it with \"Read Port\" and "
                                                      "choose \"Find receiver...\" again."});
  EXPECT_EQ(Text(IDC_PORT), ReadableDeviceName(receiver));
  EXPECT_EQ(Text(IDC_STATUS), statusBefore);
  m_boxes.Clear();

  Click(IDC_READ_PORT);
  ASSERT_TRUE(Text(IDC_BUFFER).starts_with("=========")) << "stopped, the capture is kept";
  const std::string capture = Text(IDC_BUFFER);

  Choose(IDC_PORT, "Find receiver...");
  ASSERT_TRUE(Text(IDC_STATUS).starts_with("Looking for a receiver on 1 port")) << Text(IDC_STATUS);
  Click(IDC_READ_PORT);
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"\"Read Port\" did not start: the search for a receiver is "
                                                      "listening to the ports. Press it again when the search has "
                                                      "ended."});
  std::set<std::string> statuses;
  ASSERT_TRUE(WaitFor(
      [&] {
        statuses.insert(Text(IDC_STATUS));
        EXPECT_EQ(Text(IDC_BUFFER), capture) << "the search leaves the buffer alone";
        return Text(IDC_STATUS).starts_with("Receiver found:");
      },
      30s))
      << Text(IDC_STATUS);
  EXPECT_TRUE(std::ranges::any_of(statuses, [](const std::string& s) { return s.ends_with(" %"); }));
  EXPECT_EQ(Text(IDC_STATUS), "Receiver found: " + receiver + " at 38400 baud, talker GP, sends $GPRMC $GPZDA.");
}

// A synchronisation's read holds its port as a capture does.
TEST_F(WindowFindTest, ASearchDoesNotStartWhileASynchronisationReadsItsPort) {
  nmeasim::SimOptions options;
  options.faults.silent = true;
  const std::string receiver = PlugIn("usb-u-blox_AG_u-blox_7-if00", options);
  Start();
  Choose(IDC_PORT, ReadableDeviceName(receiver));
  Click(IDC_SYNC_NOW);
  ASSERT_EQ(Text(IDC_STATUS), "Starting manual syncho.");
  Choose(IDC_PORT, "Find receiver...");
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"The search for a receiver did not start: a synchronization "
                                                      "is reading " + receiver + ". Choose \"Find receiver...\" "
                                                      "again when it has ended."});
  EXPECT_EQ(Text(IDC_STATUS), "Starting manual syncho.");
}

}  // namespace
