/*
 * Points HOME and XDG_CONFIG_HOME into a new temporary directory and puts the old values back
 * before deleting it. The environment belongs to the whole process, so objects whose lives overlap
 * must end in the reverse order of their making.
 */
#include "tests/ui/private_settings_home.h"

#include "tests/support/scoped_environment.h"

#include <stdlib.h>

namespace {

std::string ExecutableStem() { return std::filesystem::read_symlink("/proc/self/exe").stem().string(); }

}  // namespace

// The member initialisers save the old values before the body overwrites them.
PrivateSettingsHome::PrivateSettingsHome()
    : m_dir(MakeTempDirectory("meridane-window")),
      m_oldHome(EnvironmentValue("HOME")),
      m_oldConfigHome(EnvironmentValue("XDG_CONFIG_HOME")) {
  std::filesystem::create_directories(m_dir / "home");
  setenv("HOME", (m_dir / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
}

PrivateSettingsHome::~PrivateSettingsHome() {
  RestoreEnvironment("HOME", m_oldHome);
  RestoreEnvironment("XDG_CONFIG_HOME", m_oldConfigHome);
  std::filesystem::remove_all(m_dir);
}

std::filesystem::path PrivateSettingsHome::SettingsFile() const {
  return m_dir / "config" / "Tarnwick" / (ExecutableStem() + ".conf");
}
