// Which serial devices the user is offered, on a device folder of the test's
// own that stands in for /dev.
#include "platform/serial_device_list.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SerialDeviceListTest : public ::testing::Test {
 protected:
  SerialDeviceListTest()
      : m_previous(EnvironmentValue(kDeviceDirVariable)), m_dir(MakeTempDirectory("meridane-dev")) {
    setenv(kDeviceDirVariable, m_dir.c_str(), 1);
  }
  ~SerialDeviceListTest() override {
    RestoreEnvironment(kDeviceDirVariable, m_previous);
    fs::remove_all(m_dir);
  }

  std::string Device(const std::string& name) {
    std::ofstream(m_dir / name).put('\0');
    return (m_dir / name).string();
  }
  // As the system names USB serial devices: a link to the device beside it.
  std::string StableName(const std::string& name, const std::string& device) {
    fs::create_directories(m_dir / "serial" / "by-id");
    fs::create_symlink("../../" + device, m_dir / "serial" / "by-id" / name);
    return (m_dir / "serial" / "by-id" / name).string();
  }

  std::optional<std::string> m_previous;
  fs::path m_dir;
};

TEST_F(SerialDeviceListTest, StableNamesFirstThenUsbDevicesWithoutOne) {
  Device("ttyS0");
  Device("tty1");
  Device("ttyUSB");
  const std::string acm0 = Device("ttyACM0");
  const std::string usb1 = Device("ttyUSB1");
  const std::string usb0 = Device("ttyUSB0");
  Device("ttyACM1");
  const std::string ublox = StableName("usb-u-blox_GNSS_receiver-if00", "ttyACM1");
  const std::string prolific = StableName("usb-Prolific_USB-Serial_Controller-if00-port0", "ttyUSB7");
  EXPECT_EQ(ListSerialDevices(), (std::vector<std::string>{ublox, acm0, usb0, usb1}))
      << "a stable name whose device has gone is left out: " << prolific;
}

TEST_F(SerialDeviceListTest, NothingPluggedInListsNothing) {
  Device("ttyS0");
  EXPECT_TRUE(ListSerialDevices().empty());
  fs::remove_all(m_dir);
  EXPECT_TRUE(ListSerialDevices().empty()) << "a device folder that is missing";
}

// What the Port list shows: the maker, model and serial number that udev
// put into a stable name (blanks as '_'), and the device it leads to now.
TEST_F(SerialDeviceListTest, AStableNameReadsAsTheDeviceItNamesAndWhereItLeads) {
  const std::string ftdi = fs::canonical(Device("ttyUSB0")).string();
  const std::string ublox = fs::canonical(Device("ttyACM0")).string();
  struct Case {
    std::string device;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {StableName("usb-FTDI_FT232R_USB_UART_A9014ABC-if00-port0", "ttyUSB0"), "FTDI FT232R USB UART A9014ABC (" + ftdi + ")"},
      {StableName("usb-u-blox_AG_-_www.u-blox.com_u-blox_7_-_GPS_GNSS_Receiver-if00", "ttyACM0"),
       "u-blox AG - www.u-blox.com u-blox 7 - GPS GNSS Receiver (" + ublox + ")"},
      {StableName("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "ttyUSB9"),
       "Prolific Technology Inc. USB-Serial Controller"},
      {ftdi, ftdi},
      {"/dev/rfcomm0", "/dev/rfcomm0"},
  };
  for (const Case& each : cases) EXPECT_EQ(ReadableDeviceName(each.device), each.shown) << each.device;
}

}  // namespace
