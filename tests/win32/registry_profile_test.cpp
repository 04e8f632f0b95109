// The profile functions on the real registry. Each test works under a maker
// key of its own, removed again afterwards, so the user's settings are never
// touched.
#include "framework/win_app.h"
#include "tests/support/profile_text_cases.h"
#include "tests/win32/registry_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::string Entry(std::size_t index) { return "value" + std::to_string(index); }

// The number's bytes as they lie in memory, low byte first on Windows: 5000 is 0x1388 and gives 88
// 13 00 00.
std::string DwordData(std::int32_t number) {
  std::string data(sizeof number, '\0');
  std::memcpy(data.data(), &number, sizeof number);
  return data;
}

// Gives each test a running application whose maker key is already set, and the paths at which the
// registry should show its values. Tests write through m_app and check through ReadRegistryValue,
// or the other way round.
class RegistryProfileTest : public ::testing::Test {
 protected:
  RegistryProfileTest() { m_app->SetRegistryKey(m_maker); }
  ~RegistryProfileTest() override { DeleteRegistryKey(MakerKey()); }

  std::string MakerKey() const { return "Software\\" + m_maker; }
  std::string SectionKey() const { return MakerKey() + "\\framework_tests\\Options"; }

  // Initialised before the constructor's body hands it to SetRegistryKey, and still alive when the
  // destructor's body builds the path to delete.
  const std::string m_maker = "Tarnwick test " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                              " " + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // An optional, so that a test can destroy the application and build a fresh one, which then has
  // to be given the maker key again.
  std::optional<CWinApp> m_app{std::in_place};
};

TEST_F(RegistryProfileTest, TheKeyIsNamedAfterMakerExecutableAndSectionAndAFirstReadMakesItEmpty) {
  EXPECT_EQ(m_app->ApplicationName(), "framework_tests");
  EXPECT_EQ(m_app->GetProfileLocation(), "HKEY_CURRENT_USER\\" + MakerKey() + "\\framework_tests");
  // Has to come before the profile reads, which create the key. The last checks then find it
  // without values: the defaults 60 and "COM1" were returned but not stored.
  EXPECT_FALSE(RegistryKeyExists(MakerKey()));
  EXPECT_EQ(m_app->IsProfileReadable(), TRUE) << "a missing key is no fault";
  EXPECT_EQ(m_app->GetProfileInt("Options", "nEvery", 60), 60);
  EXPECT_EQ(m_app->GetProfileString("Options", "sPort", "COM1"), "COM1");
  EXPECT_TRUE(RegistryKeyExists(SectionKey()));
  EXPECT_TRUE(RegistryValueNames(SectionKey()).empty());
}

TEST_F(RegistryProfileTest, ATextIsARegSzWithItsNulAndANumberAFourByteDword) {
  EXPECT_EQ(m_app->WriteProfileString("Options", "sPort", "COM1"), TRUE);
  EXPECT_EQ(m_app->WriteProfileString("Options", "sStop", ""), TRUE);
  EXPECT_EQ(m_app->WriteProfileInt("Options", "nEvery", -2), TRUE);
  const std::optional<RegistryValue> port = ReadRegistryValue(SectionKey(), "sPort");
  ASSERT_TRUE(port);
  EXPECT_EQ(port->type, kRegSz);
  EXPECT_EQ(port->data, RegSzData("COM1"));
  const std::optional<RegistryValue> stop = ReadRegistryValue(SectionKey(), "sStop");
  ASSERT_TRUE(stop) << "an empty text is a value, not a deletion";
  // Two zero bytes, the terminating NUL alone.
  EXPECT_EQ(stop->data, RegSzData(""));
  const std::optional<RegistryValue> every = ReadRegistryValue(SectionKey(), "nEvery");
  ASSERT_TRUE(every);
  EXPECT_EQ(every->type, kRegDword);
  // The sign survives as two's complement: -2 is stored as FE FF FF FF.
  EXPECT_EQ(every->data, DwordData(-2));
}

TEST_F(RegistryProfileTest, TextsComeBackByteForByte) {
  const std::vector<ProfileTextCase>& cases = ProfileTextCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(m_app->WriteProfileString("Options", Entry(i), cases[i].text), TRUE) << cases[i].what;
  }
  // A new application has to fetch the texts from the registry, so nothing the first one held in
  // memory can make the comparison pass.
  m_app.reset();
  m_app.emplace();
  m_app->SetRegistryKey(m_maker);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(m_app->GetProfileString("Options", Entry(i), "<missing>"), cases[i].text) << cases[i].what;
    const std::optional<RegistryValue> stored = ReadRegistryValue(SectionKey(), Entry(i));
    ASSERT_TRUE(stored) << cases[i].what;
    // Kept as REG_BINARY only when the code page would change the text.
    EXPECT_TRUE(stored->type == kRegSz || (stored->type == kRegBinary && stored->data == cases[i].text))
        << cases[i].what;
  }
  // The loop accepts binary storage for any text, so it would also pass if all of them were stored
  // that way. This pins the normal form for a plain one.
  EXPECT_EQ(ReadRegistryValue(SectionKey(), Entry(0))->type, kRegSz) << "plain ASCII";
}

TEST_F(RegistryProfileTest, NumbersComeBackAndAreReadFromDwordsOrWholeDecimalTexts) {
  // The default 77 is not among these numbers, so a read that fell back to it would show.
  for (const int number : {0, -1, INT_MAX, INT_MIN}) {
    m_app->WriteProfileInt("Options", "nBuffSize", number);
    EXPECT_EQ(m_app->GetProfileInt("Options", "nBuffSize", 77), number);
  }

  constexpr int kDefault = 77;
  struct StoredCase {
    const char* what;
    RegistryValue stored;
    int expected;
  };
  // A number counts only as a four-byte DWORD or as a text that is wholly a decimal within a
  // signed 32-bit int; 2147483648 is one more than INT_MAX. The type has to decide, not the size:
  // the text "1" is stored as 31 00 00 00, which read as a DWORD would be 49.
  const StoredCase cases[] = {
      {"a DWORD", {kRegDword, DwordData(5000)}, 5000},
      {"a whole decimal text", {kRegSz, RegSzData("12")}, 12},
      {"a negative decimal text", {kRegSz, RegSzData("-7")}, -7},
      {"a one-character text, four bytes like a DWORD's data", {kRegSz, RegSzData("1")}, 1},
      {"a text beyond 32 bits", {kRegSz, RegSzData("2147483648")}, kDefault},
      {"a text with more after the number", {kRegSz, RegSzData("12abc")}, kDefault},
      {"a long text where a number belongs", {kRegSz, RegSzData("a long text where a number belongs")}, kDefault},
      {"an empty text", {kRegSz, RegSzData("")}, kDefault},
      {"a DWORD cut short", {kRegDword, std::string("\x05\x00", 2)}, kDefault},
      {"a QWORD", {kRegQword, DwordData(5) + DwordData(0)}, kDefault},
      {"four bytes of binary data", {kRegBinary, DwordData(5)}, kDefault},
  };
  // Written past the profile functions, which could not produce the malformed values or foreign
  // types.
  for (std::size_t i = 0; i < std::size(cases); ++i) WriteRegistryValue(SectionKey(), Entry(i), cases[i].stored);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(m_app->GetProfileInt("Options", Entry(i), kDefault), cases[i].expected) << cases[i].what;
  }
  EXPECT_EQ(m_app->GetProfileInt("Options", "missing", kDefault), kDefault);
  EXPECT_EQ(m_app->GetProfileString("Options", Entry(0), "default"), "default") << "a DWORD is no text";
}

TEST_F(RegistryProfileTest, AnotherExecutableNameIsAnotherKey) {
  m_app->WriteProfileString("Options", "sPort", "COM4");
  // Same maker, section and value name, but a different program name in the path, so the value
  // written above must not appear.
  EXPECT_EQ(ReadRegistryValue(MakerKey() + "\\Zentrik\\Options", "sPort"), std::nullopt);
}

TEST_F(RegistryProfileTest, BeforeSetRegistryKeyThereIsNoStore) {
  // The fixture has already given its application a maker key, so a fresh one without the key
  // takes its place.
  m_app.reset();
  m_app.emplace();
  EXPECT_EQ(m_app->WriteProfileString("Options", "sPort", "COM2"), FALSE);
  EXPECT_EQ(m_app->GetProfileString("Options", "sPort", "COM1"), "COM1");
  EXPECT_FALSE(RegistryKeyExists(MakerKey()));
}

TEST_F(RegistryProfileTest, HeldBackWritesReachTheRegistryAtTheEnd) {
  // Stored at once, so there is an older value that must stay in the registry while the later
  // write is held back.
  m_app->WriteProfileString("Options", "sPort", "COM1");
  m_app->BeginProfileWrites();
  EXPECT_EQ(m_app->WriteProfileString("Options", "sPort", "COM2"), TRUE);
  EXPECT_EQ(m_app->WriteProfileInt("Options", "nEvery", 5), TRUE);
  EXPECT_EQ(m_app->GetProfileString("Options", "sPort", ""), "COM2");
  EXPECT_EQ(m_app->GetProfileInt("Options", "nEvery", 0), 5);
  // While writes are held back the two views differ: the application already answers COM2 and 5,
  // the registry still has COM1 and no nEvery.
  EXPECT_EQ(ReadRegistryValue(SectionKey(), "sPort")->data, RegSzData("COM1"));
  EXPECT_EQ(ReadRegistryValue(SectionKey(), "nEvery"), std::nullopt);

  EXPECT_EQ(m_app->EndProfileWrites(), TRUE);
  EXPECT_EQ(ReadRegistryValue(SectionKey(), "sPort")->data, RegSzData("COM2"));
  EXPECT_EQ(ReadRegistryValue(SectionKey(), "nEvery")->data, DwordData(5));
}

}  // namespace
