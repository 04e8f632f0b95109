/*
 * Gives a test its own home and settings directory under a temporary one and moves the
 * application's store between files in it. The constructor keeps HOME and XDG_CONFIG_HOME before
 * it overwrites them; the destructor puts them back, then deletes the directory. WriteSettingsFile
 * and ReadFromDiskCopy both go through UseNewMaker, so SettingsFile names another path after
 * either call.
 */
#include "tests/app/settings_test.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// An empty optional stands for a variable that was not set, which is not the same as one set to
// "".
void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "meridane-settings-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  return pattern;
}

}  // namespace

SettingsTest::SettingsTest()
    : m_tempDir(MakeTempDir()), m_oldHome(Environment("HOME")), m_oldConfigHome(Environment("XDG_CONFIG_HOME")) {
  std::filesystem::create_directory(Home());
  setenv("HOME", Home().c_str(), 1);
  setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
  m_app->SetRegistryKey("Tarnwick");
}

SettingsTest::~SettingsTest() {
  Restore("HOME", m_oldHome);
  Restore("XDG_CONFIG_HOME", m_oldConfigHome);
  std::filesystem::remove_all(m_tempDir);
}

std::filesystem::path SettingsTest::SettingsFile() const {
  return ConfigHome() / m_maker / "options_tests.conf";
}

std::filesystem::path SettingsTest::SettingsFileOf(const std::string& application) const {
  return ConfigHome() / "Tarnwick" / (application + ".conf");
}

// Order does not count but repeats do; blank lines are dropped, and a missing file gives an empty
// set.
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
  // Taken before UseNewMaker changes m_maker, since SettingsFile() then names the copy's path.
  const std::filesystem::path original = SettingsFile();
  UseNewMaker();
  std::filesystem::copy_file(original, SettingsFile());
}

void SettingsTest::UseNewMaker() {
  m_maker = "Maker" + std::to_string(++m_newMakers);
  std::filesystem::create_directories(SettingsFile().parent_path());
  m_app->SetRegistryKey(m_maker);
}
