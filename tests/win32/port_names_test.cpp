// Port names on Windows: what a user types or stores is a port only when it
// is COM and its number, a name in the device namespace, or a port that
// Windows lists; a gpsd name or a slip of the keyboard is none.
#include "platform/port_names.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WindowsPortNames, ComPortsAndDeviceNamesArePortsAndOtherNamesAreNone) {
  const struct {
    const char* name;
    std::optional<std::string> device;
  } cases[] = {
      {"COM3", R"(\\.\COM3)"},
      {"com21", R"(\\.\com21)"},
      {R"(\\.\COM12)", R"(\\.\COM12)"},
      {R"(\\.\CNCA0)", R"(\\.\CNCA0)"},
      {R"(\\.\)", std::nullopt},
      {"", std::nullopt},
      {"xyz", std::nullopt},
      {"COM0", std::nullopt},
      {"COM03", std::nullopt},
      {"COM3 ", std::nullopt},
      {"gpsd://localhost", std::nullopt},
      {"gpsd://", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePortName(c.name), c.device) << c.name;
}

// Windows' serial-port map, HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, names the
// ports present, which virtual port drivers may name as they like.
TEST(WindowsPortNames, APortWindowsListsIsAPortWhateverItsName) {
  HKEY map = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_SET_VALUE, nullptr, &map, nullptr),
            ERROR_SUCCESS);
  const char name[] = "GPSPORT";
  ASSERT_EQ(RegSetValueExA(map, "\\Device\\MeridaneTestPort", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                           sizeof name),
            ERROR_SUCCESS);
  const std::optional<std::string> listed = ResolvePortName("GPSPORT");
  RegDeleteValueA(map, "\\Device\\MeridaneTestPort");
  RegCloseKey(map);
  EXPECT_EQ(listed, R"(\\.\GPSPORT)");
  EXPECT_EQ(ResolvePortName("GPSPORT"), std::nullopt) << "unplugged, it is no port";
}

}  // namespace
