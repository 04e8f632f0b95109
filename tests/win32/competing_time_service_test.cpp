// Windows Time as its registry settings set it up: where it synchronises
// from, and whether the service may start at all. The test writes them in
// the test's own Wine prefix (or the Windows it runs on) and puts back what
// was there.
#include "platform/competing_time_service.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\W32Time";
constexpr const char* kParametersKey = "SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters";

// Whatever Windows Time's settings were, they are back after the test.
class WindowsTimeSettings : public ::testing::Test {
 protected:
  WindowsTimeSettings() {
    HKEY service = nullptr;
    m_hadService = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kServiceKey, 0, KEY_READ, &service) == ERROR_SUCCESS;
    if (m_hadService) {
      RegCloseKey(service);
      m_type = Text(kParametersKey, "Type");
      m_start = Number(kServiceKey, "Start");
    }
  }
  ~WindowsTimeSettings() override {
    if (!m_hadService) {
      RegDeleteTreeA(HKEY_LOCAL_MACHINE, kServiceKey);
      return;
    }
    Put(m_type, m_start);
  }

  static void Put(const std::optional<std::string>& type, std::optional<DWORD> start) {
    if (type) {
      RegSetKeyValueA(HKEY_LOCAL_MACHINE, kParametersKey, "Type", REG_SZ, type->c_str(),
                      static_cast<DWORD>(type->size() + 1));
    } else {
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kParametersKey, "Type");
    }
    if (start) {
      RegSetKeyValueA(HKEY_LOCAL_MACHINE, kServiceKey, "Start", REG_DWORD, &*start, sizeof *start);
    } else {
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kServiceKey, "Start");
    }
  }

 private:
  static std::optional<std::string> Text(const char* key, const char* name) {
    char text[64];
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) return {};
    return std::string(text);
  }
  static std::optional<DWORD> Number(const char* key, const char* name) {
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS) {
      return {};
    }
    return number;
  }

  bool m_hadService = false;
  std::optional<std::string> m_type;
  std::optional<DWORD> m_start;
};

TEST_F(WindowsTimeSettings, ServiceThatSynchronisesFromTheNetworkIsNamedWithWhatToDo) {
  const struct {
    std::optional<std::string> type;
    std::optional<DWORD> start;
    bool named;
  } cases[] = {
      {"NTP", SERVICE_DEMAND_START, true},  // a PC in a workgroup, started when the network comes up
      {"NT5DS", SERVICE_AUTO_START, true},  // a PC in a domain
      {"AllSync", std::nullopt, true},
      {"NoSync", SERVICE_DEMAND_START, false},
      {"nosync", SERVICE_AUTO_START, false},
      {"NTP", SERVICE_DISABLED, false},
      {std::nullopt, SERVICE_DEMAND_START, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.value_or("(no type)") + ", start " + (c.start ? std::to_string(*c.start) : "(none)"));
    Put(c.type, c.start);
    const std::optional<std::string> note = CompetingTimeServiceNote();
    EXPECT_EQ(note.has_value(), c.named);
    if (note && c.type) {
      EXPECT_NE(note->find("(" + *c.type + ")"), std::string::npos) << *note;
      EXPECT_NE(note->find("w32tm /config /syncfromflags:NO /update"), std::string::npos) << *note;
    }
  }
}

TEST_F(WindowsTimeSettings, WithoutWindowsTimeNothingIsSaid) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kServiceKey);
  EXPECT_EQ(CompetingTimeServiceNote(), std::nullopt);
}

}  // namespace
