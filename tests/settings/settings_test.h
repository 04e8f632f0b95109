// A test with its own, empty settings directory: HOME and XDG_CONFIG_HOME
// point into a fresh temporary directory for the test's length, and an
// application object with the maker key "Tarnwick" is in place, as after
// start-up. Child processes started by the test inherit the directory.
#pragma once

#include "framework/win_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest();
  ~SettingsTest() override;

  const std::filesystem::path& TempDir() const { return m_tempDir; }
  std::filesystem::path ConfigHome() const { return m_tempDir / "config"; }
  std::filesystem::path Home() const { return m_tempDir / "home"; }
  // The settings file this test program uses, under the maker set last.
  std::filesystem::path SettingsFile() const;
  // The settings file of a copy of the program named `application`.
  std::filesystem::path SettingsFileOf(const std::string& application) const;
  // The file's non-empty lines: what a person reading it sees, without Qt.
  static std::multiset<std::string> StoredLines(const std::filesystem::path& file);

  // QSettings keeps what it read or wrote in memory and reads a file again
  // only when its size or time changes, so a test that wants what is on disk
  // reads a file that this process has never opened: these two put it under
  // a maker never used before and point the application object there.
  void WriteSettingsFile(const std::string& text);
  void ReadFromDiskCopy();

  std::optional<CWinApp> m_app{std::in_place};

 private:
  void UseNewMaker();

  std::filesystem::path m_tempDir;
  std::optional<std::string> m_oldHome;
  std::optional<std::string> m_oldConfigHome;
  std::string m_maker = "Tarnwick";
  int m_newMakers = 0;
};
