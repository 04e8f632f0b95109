/*
 * Builds the private settings directory of each test and moves the application object between
 * settings files. The path follows m_maker, so UseNewMaker changes the file name and the object's
 * registry key together, and a caller that needs the old path must take it first.
 */
#include "tests/settings/settings_test.h"

#include "tests/support/scoped_environment.h"

#include <stdlib.h>

#include <fstream>

SettingsTest::SettingsTest()
    : m_tempDir(MakeTempDirectory("meridane-settings")),
      m_oldHome(EnvironmentValue("HOME")),
      m_oldConfigHome(EnvironmentValue("XDG_CONFIG_HOME")) {
  std::filesystem::create_directory(Home());
  setenv("HOME", Home().c_str(), 1);
  setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
  // m_app is a member built before this body runs, so it gets its maker key only once both
  // variables point into the temporary directory.
  m_app->SetRegistryKey("Tarnwick");
}

SettingsTest::~SettingsTest() {
  RestoreEnvironment("HOME", m_oldHome);
  RestoreEnvironment("XDG_CONFIG_HOME", m_oldConfigHome);
  std::filesystem::remove_all(m_tempDir);
}

std::filesystem::path SettingsTest::SettingsFile() const {
  return ConfigHome() / m_maker / "settings_tests.conf";
}

std::filesystem::path SettingsTest::SettingsFileOf(const std::string& application) const {
  return ConfigHome() / "Tarnwick" / (application + ".conf");
}

// A file that cannot be opened gives an empty set, not an error.
std::multiset<std::string> SettingsTest::StoredLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::multiset<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

void SettingsTest::WriteSettingsFile(const std::string& text) {
  UseNewMaker();
  std::ofstream(SettingsFile(), std::ios::binary) << text;
}

void SettingsTest::ReadFromDiskCopy() {
  const std::filesystem::path original = SettingsFile();
  UseNewMaker();
  std::filesystem::copy_file(original, SettingsFile());
}

void SettingsTest::UseNewMaker() {
  m_maker = "Maker" + std::to_string(++m_newMakers);
  // The streams and copy_file do not create directories, so the new maker's one has to exist
  // before they run.
  std::filesystem::create_directories(SettingsFile().parent_path());
  m_app->SetRegistryKey(m_maker);
}
