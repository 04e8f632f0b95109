/*
 * Pins how a port name becomes a device path. COMn gives /dev/ttyS(n-1) unless a user map names
 * another device, and a name that is already a device path comes back unchanged. The map is either
 * passed in or installed for the whole process.
 */
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NameCase {
  std::string name;
  std::optional<std::string> expected;
};

TEST(ResolvePortName, MapsComNamesAndKeepsDevicePaths) {
  const PortMap userMap = [](const std::string& name) -> std::string {
    if (name == "COM3") return "/dev/ttyACM0";
    if (name == "GPS") return "/dev/ttyUSB1";
    // An empty answer means the map has no entry: COM1 then falls back to /dev/ttyS0, while LPT1
    // has no fallback and gives nullopt.
    return "";
  };
  const NameCase cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM16", "/dev/ttyS15"},
      {"com2", "/dev/ttyS1"},
      {"COM3", "/dev/ttyACM0"},
      {"GPS", "/dev/ttyUSB1"},
      {"/dev/pts/7", "/dev/pts/7"},
      {"COM0", std::nullopt},
      {"COM01", std::nullopt},
      {"COM", std::nullopt},
      {"COM1x", std::nullopt},
      {"COM-1", std::nullopt},
      {"LPT1", std::nullopt},
      {"", std::nullopt},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ResolvePortName(c.name, userMap), c.expected) << c.name;
  }
}

TEST(ResolvePortName, WorksWithoutAMapAndNeverAsksItAboutPaths) {
  EXPECT_EQ(ResolvePortName("COM1", PortMap()), "/dev/ttyS0");
  const PortMap mustNotBeAsked = [](const std::string& name) -> std::string {
    ADD_FAILURE() << "asked about " << name;
    return "/dev/null";
  };
  EXPECT_EQ(ResolvePortName("/dev/ttyUSB0", mustNotBeAsked), "/dev/ttyUSB0");
}

TEST(ResolvePortName, UsesTheInstalledUserMapUntilAnotherReplacesIt) {
  EXPECT_EQ(ResolvePortName("COM3"), "/dev/ttyS2") << "nothing installed";
  SetUserPortMap([](const std::string& name) -> std::string { return name == "COM3" ? "/dev/ttyACM0" : ""; });
  EXPECT_EQ(ResolvePortName("COM3"), "/dev/ttyACM0");
  EXPECT_EQ(ResolvePortName("COM4"), "/dev/ttyS3");
  // An empty map uninstalls the last one; without this it would stay in force for later tests in
  // the process.
  SetUserPortMap({});
  EXPECT_EQ(ResolvePortName("COM3"), "/dev/ttyS2");
}

}  // namespace
