/*
 * Checks the profile calls of CWinApp directly, without COptions: which texts and numbers survive
 * the file, where the file lies, and when writes reach it. Values are either written through the
 * application object and read back from a fresh copy, or put into the file by hand to test the
 * reading alone. The last tests cover the order of calls: a maker key before any store exists, and
 * a begin before each end of held-back writes.
 */
#include "framework/win_app.h"
#include "tests/settings/settings_test.h"
#include "tests/support/profile_text_cases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using ProfileTest = SettingsTest;

std::string Key(std::size_t index) { return "value" + std::to_string(index); }

TEST_F(ProfileTest, TextsComeBackFromTheFileByteForByte) {
  const std::vector<ProfileTextCase>& cases = ProfileTextCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(m_app->WriteProfileString("Options", Key(i), cases[i].text), TRUE) << cases[i].what;
  }
  ReadFromDiskCopy();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(m_app->GetProfileString("Options", Key(i), "<missing>"), cases[i].text) << cases[i].what;
  }
}

TEST_F(ProfileTest, AUtf8TextIsWrittenAsItReads) {
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // c of "che" would become part of \xBC.
  m_app->WriteProfileString("Options", "sPort", "K\xC3\xBC" "che");
  EXPECT_EQ(StoredLines(SettingsFile()).count("sPort=K\xC3\xBC" "che"), 1U);
}

struct NumberCase {
  const char* stored;
  int expected;
};

// The default of 77 is not among the numbers stored, so getting it means that the text was
// refused. 2147483647 still fits and is read; 2147483648 is one too many and gives 77. Text after
// the digits, even a quoted space, refuses the whole value.
TEST_F(ProfileTest, ANumberIsReadOnlyFromAWholeSigned32BitDecimal) {
  constexpr int kDefault = 77;
  const NumberCase cases[] = {
      {"12", 12},
      {"-7", -7},
      {"0", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", kDefault},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"12abc", kDefault},
      {"", kDefault},
      {"-", kDefault},
      {"a long text where a number belongs", kDefault},
      {"1.5", kDefault},
      {"0x10", kDefault},
      {"\"12 \"", kDefault},
      {"1,2", kDefault},
  };
  std::string file = "[Options]\n";
  // The texts go into the file by hand, since WriteProfileInt could not produce most of them.
  for (std::size_t i = 0; i < std::size(cases); ++i) file += Key(i) + "=" + cases[i].stored + "\n";
  WriteSettingsFile(file);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(m_app->GetProfileInt("Options", Key(i), kDefault), cases[i].expected) << "stored: " << cases[i].stored;
  }
  EXPECT_EQ(m_app->GetProfileInt("Options", "missing", kDefault), kDefault);
}

// An empty optional means that the variable is unset, which is a different case from one set to an
// empty text.
struct LocationCase {
  const char* what;
  std::optional<std::string> configHome;
  std::filesystem::path base;
};

TEST_F(ProfileTest, TheFileIsNamedAfterMakerAndExecutableInTheConfigHome) {
  EXPECT_EQ(m_app->ApplicationName(), "settings_tests");
  const LocationCase cases[] = {
      {"XDG_CONFIG_HOME set", ConfigHome().string(), ConfigHome()},
      {"XDG_CONFIG_HOME unset", std::nullopt, Home() / ".config"},
      {"XDG_CONFIG_HOME empty", "", Home() / ".config"},
      {"XDG_CONFIG_HOME relative, which the XDG rules ignore", "relative/config", Home() / ".config"},
  };
  for (const LocationCase& c : cases) {
    if (c.configHome) {
      setenv("XDG_CONFIG_HOME", c.configHome->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // The application object was set up before the variable changed, so the write must look up the
    // location anew.
    m_app->WriteProfileInt("Options", "nEvery", 1);
    const std::filesystem::path file = c.base / "Tarnwick" / "settings_tests.conf";
    EXPECT_TRUE(std::filesystem::exists(file)) << c.what;
    // Three of the cases share one base directory. A file left by an earlier case would let the
    // next one pass without writing anything.
    std::filesystem::remove(file);
  }
}

TEST_F(ProfileTest, BeforeSetRegistryKeyThereIsNoStore) {
  m_app.reset();
  // A new application object, without the SetRegistryKey call that the fixture made on the first
  // one.
  m_app.emplace();
  EXPECT_EQ(m_app->WriteProfileString("Options", "sPort", "COM2"), FALSE);
  EXPECT_EQ(m_app->GetProfileString("Options", "sPort", "COM1"), "COM1");
  EXPECT_FALSE(std::filesystem::exists(ConfigHome()));
  EXPECT_FALSE(std::filesystem::exists(Home() / ".config"));
}

// Between begin and end the application object already answers COM2 while the file still says
// COM1. An end without a matching begin throws.
TEST_F(ProfileTest, HeldBackWritesReachTheFileTogetherAtTheEnd) {
  m_app->WriteProfileString("Options", "sPort", "COM1");
  m_app->BeginProfileWrites();
  EXPECT_EQ(m_app->WriteProfileString("Options", "sPort", "COM2"), TRUE);
  EXPECT_EQ(m_app->WriteProfileInt("Options", "nEvery", 5), TRUE);
  EXPECT_EQ(m_app->GetProfileString("Options", "sPort", ""), "COM2");
  EXPECT_EQ(StoredLines(SettingsFile()), (std::multiset<std::string>{"[Options]", "sPort=COM1"}));

  EXPECT_EQ(m_app->EndProfileWrites(), TRUE);
  EXPECT_EQ(StoredLines(SettingsFile()), (std::multiset<std::string>{"[Options]", "nEvery=5", "sPort=COM2"}));
  EXPECT_THROW(m_app->EndProfileWrites(), std::logic_error);
}

}  // namespace
