// "Find receiver...", the Port list's last item: the search over the serial
// ports present, its progress on the status line, and the best receiver's
// port, line and sentence in the boxes at its end, stored as a choice is.
// The ports are those of a private device folder, whose stable names lead
// to receivers on pseudo-terminals (Linux's /dev/serial: Windows lists its
// COM ports in the registry instead).
#include "platform/serial_device_list.h"
#include "res/resource_ids.h"
#include "tests/support/private_device_folder.h"
#include "tests/ui/zentrik_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

class WindowFindTest : public ZentrikWindowTest {
 protected:
  ~WindowFindTest() override { Destroy(); }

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

}  // namespace
