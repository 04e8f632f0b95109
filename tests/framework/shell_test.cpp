// The desktop services: the notification area and opening files.
#include "framework/shell_execute.h"
#include "framework/shell_notify.h"

#include "framework/qt/testing/test_application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ShellExecuteTest : public ::testing::Test {
 protected:
  // The hook captures this fixture and takes the place of the real desktop, so opening a file only
  // adds its path to the list. It reports success, which is what ShellExecute's result then rests
  // on.
  ShellExecuteTest() {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Zentrik.chm") << "help";
    SetDesktopOpenHook([this](const std::string& path) {
      opened.push_back(path);
      return TRUE;
    });
  }
  // The hook goes first because it refers to this object. The working directory is restored before
  // the folder is removed, so the process is not left in a deleted directory.
  ~ShellExecuteTest() override {
    SetDesktopOpenHook(nullptr);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }

  const std::filesystem::path previous = std::filesystem::current_path();
  // The process id keeps test programs running at the same time out of each other's folders.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("meridane-shell-" + std::to_string(::getpid()));
  std::vector<std::string> opened;
};

TEST_F(ShellExecuteTest, AnExistingFileGoesToTheDesktopWithItsAbsolutePath) {
  std::filesystem::current_path(folder);
  EXPECT_TRUE(ShellExecute(nullptr, "open", "Zentrik.chm", "", "", SW_SHOW));
  // Naming the folder explicitly must give the same absolute path as the empty directory above,
  // which falls back on the working directory.
  EXPECT_TRUE(ShellExecute(nullptr, "open", "Zentrik.chm", "", folder.string(), SW_SHOW));
  const std::string expected = (folder / "Zentrik.chm").string();
  EXPECT_EQ(opened, (std::vector<std::string>{expected, expected}));
}

TEST_F(ShellExecuteTest, AMissingFileOrAnotherVerbOpensNothing) {
  std::filesystem::current_path(folder);
  EXPECT_FALSE(ShellExecute(nullptr, "open", "Missing.chm", "", "", SW_SHOW));
  // The help file exists, so only the verb can be the reason for refusal.
  EXPECT_FALSE(ShellExecute(nullptr, "print", "Zentrik.chm", "", "", SW_SHOW));
  EXPECT_TRUE(opened.empty());
}

TEST(ShellNotifyTest, ADesktopWithoutANotificationAreaRefusesTheIcon) {
  TestApplication();
  NOTIFYICONDATA data;
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.uID = 128;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
}

}  // namespace
