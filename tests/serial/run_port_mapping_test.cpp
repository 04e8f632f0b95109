// A port mapping made for one run: it leads the stored port map, stores
// nothing, and is gone with its object.
#include "serial/port_map.h"

#include "framework/win_app.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "settings/stored_port_map.h"
#include "sim/simulator.h"
#include "tests/serial/recording_window.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The settings store of a fresh configuration directory, put back as it was
// whatever the test's checks come to.
class RunPortMappingTest : public ::testing::Test {
 protected:
  RunPortMappingTest() {
    if (const char* configHome = getenv("XDG_CONFIG_HOME")) m_previousConfigHome = configHome;
    char pattern[] = "/tmp/meridane-ports-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a configuration directory");
    m_configHome = pattern;
    setenv("XDG_CONFIG_HOME", pattern, 1);
    m_app.SetRegistryKey("Tarnwick");
    SetUserPortMap(StoredPortMap());
  }
  ~RunPortMappingTest() override {
    ClosePort();
    SetUserPortMap({});
    if (m_previousConfigHome) {
      setenv("XDG_CONFIG_HOME", m_previousConfigHome->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(m_configHome);
  }

  std::optional<std::string> m_previousConfigHome;
  std::filesystem::path m_configHome;
  CWinApp m_app;
};

TEST_F(RunPortMappingTest, LeadsTheStoredMapForItsLifeAndStoresNothing) {
  ASSERT_TRUE(m_app.WriteProfileString("Ports", "COM1", "/dev/ttyACM0"));
  EXPECT_EQ(PortDevicePath("COM1"), "/dev/ttyACM0");
  {
    const CRunPortMapping demo("COM1", "/dev/pts/42");
    EXPECT_EQ(PortDevicePath("COM1"), "/dev/pts/42");
    EXPECT_EQ(PortDevicePath("COM2"), "/dev/ttyS1") << "other names keep their rule";
    EXPECT_EQ(m_app.GetProfileString("Ports", "COM1", ""), "/dev/ttyACM0");
  }
  EXPECT_EQ(PortDevicePath("COM1"), "/dev/ttyACM0");
}

TEST_F(RunPortMappingTest, AnUnmappedNameFollowsTheSystemRuleAgainAfterwards) {
  {
    const CRunPortMapping demo("COM1", "/dev/pts/42");
    EXPECT_THROW(CRunPortMapping("COM1", "/dev/pts/43"), std::logic_error);
    EXPECT_EQ(PortDevicePath("COM1"), "/dev/pts/42");
  }
  EXPECT_EQ(PortDevicePath("COM1"), "/dev/ttyS0");
  EXPECT_FALSE(std::filesystem::exists(m_configHome / "Tarnwick")) << "nothing was stored";
}

TEST_F(RunPortMappingTest, TheSerialLinkOpensTheMappedDevice) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  const CRunPortMapping demo("COM1", receiver.DevicePath());

  RecordingWindow window;
  StartMonitorRead("COM1", "baud=115200 parity=N data=8 stop=1", 6, &window);
  receiver.WriteRaw("$GPZDA");
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetReceivedText(), "$GPZDA");
  // The reader may still be leaving the window's PostMessage: join it before
  // the window goes.
  ClosePort();
}

}  // namespace
