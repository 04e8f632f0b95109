// Zentrik.exe and Zentrik.com as Windows sees them before they run: what
// Explorer and the taskbar show, the version, the manifest, and which DLLs
// Zentrik.exe needs.
#include "tests/win32/executable_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class ExecutableTest : public ::testing::Test {
 protected:
  CExecutableImage m_exe{BesideTestProgram("..\\..\\app\\Zentrik.exe")};
};

TEST_F(ExecutableTest, ShowsIcon128AtEverySizeAndHasBitmap129) {
  ASSERT_TRUE(m_exe.Loaded());
  std::vector<int> sizes = m_exe.IconSizes(128);
  std::ranges::sort(sizes);
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  EXPECT_TRUE(m_exe.HasBitmap(129));
}

TEST_F(ExecutableTest, NamesTheProductTheMakerAndTheVersion) {
  ASSERT_TRUE(m_exe.Loaded());
  EXPECT_EQ(m_exe.VersionText("ProductName"), "Meridane");
  EXPECT_EQ(m_exe.VersionText("CompanyName"), "Tarnwick");
  EXPECT_EQ(m_exe.VersionText("FileVersion"), "1.05.00");
  EXPECT_EQ(m_exe.VersionText("OriginalFilename"), "Zentrik.exe");
}

// The boot task's result lines reach the event log under the source
// "Meridane", whose messages the installer finds in Zentrik.exe.
TEST_F(ExecutableTest, ItsMessageTableShowsAResultLineAsItIs) {
  ASSERT_TRUE(m_exe.Loaded());
  const std::string line = "Synchronization OK. Clock set by +153 ms ($GPRMC on COM3).";
  EXPECT_EQ(m_exe.EventMessage(1, line), line + "\r\n");
}

TEST_F(ExecutableTest, ItsManifestAsksForCommonControls6PerMonitorDpiAndTheUsersRights) {
  ASSERT_TRUE(m_exe.Loaded());
  const std::string manifest = m_exe.Manifest();
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

// The C and C++ runtimes are linked in: every DLL it needs comes with
// Windows 10 and 11.
TEST_F(ExecutableTest, IsAWindowedProgramThatNeedsNoDllBeyondWindowsOwn) {
  ASSERT_TRUE(m_exe.Loaded());
  EXPECT_TRUE(m_exe.IsWindowedProgram());
  const std::vector<std::string> windows = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
                                            "shell32.dll",  "advapi32.dll", "ole32.dll", "msvcrt.dll",
                                            "version.dll"};
  const std::vector<std::string> imported = m_exe.ImportedDlls();
  EXPECT_FALSE(imported.empty());
  for (const std::string& dll : imported) {
    EXPECT_NE(std::ranges::find(windows, Lower(dll)), windows.end()) << dll;
  }
}

// The console companion shows as Meridane's too, and is a console program.
TEST(ConsoleCompanionTest, HasTheProgramsIconAndVersion) {
  const CExecutableImage com(BesideTestProgram("..\\..\\platform\\win32\\console_companion\\Zentrik.com"));
  ASSERT_TRUE(com.Loaded());
  EXPECT_FALSE(com.IconSizes(128).empty());
  EXPECT_EQ(com.VersionText("ProductName"), "Meridane");
  EXPECT_EQ(com.VersionText("FileVersion"), "1.05.00");
  EXPECT_EQ(com.VersionText("OriginalFilename"), "Zentrik.com");
  EXPECT_FALSE(com.IsWindowedProgram());
}

}  // namespace
