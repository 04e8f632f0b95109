// A fresh, empty home and settings directory for one test: HOME and
// XDG_CONFIG_HOME point into a new temporary directory while the object
// lives, so the settings store starts empty and nothing reaches the user's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class PrivateSettingsHome {
 public:
  PrivateSettingsHome();
  ~PrivateSettingsHome();
  PrivateSettingsHome(const PrivateSettingsHome&) = delete;
  PrivateSettingsHome& operator=(const PrivateSettingsHome&) = delete;

  // The settings file of the maker "Tarnwick" and this test program.
  std::filesystem::path SettingsFile() const;

 private:
  std::filesystem::path m_dir;
  std::optional<std::string> m_oldHome;
  std::optional<std::string> m_oldConfigHome;
};
