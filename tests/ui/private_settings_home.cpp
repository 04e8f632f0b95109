#include "tests/ui/private_settings_home.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "meridane-window-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  return pattern;
}

std::string ExecutableStem() { return std::filesystem::read_symlink("/proc/self/exe").stem().string(); }

}  // namespace

PrivateSettingsHome::PrivateSettingsHome()
    : m_dir(MakeTempDir()), m_oldHome(Environment("HOME")), m_oldConfigHome(Environment("XDG_CONFIG_HOME")) {
  std::filesystem::create_directories(m_dir / "home");
  setenv("HOME", (m_dir / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
}

PrivateSettingsHome::~PrivateSettingsHome() {
  Restore("HOME", m_oldHome);
  Restore("XDG_CONFIG_HOME", m_oldConfigHome);
  std::filesystem::remove_all(m_dir);
}

std::filesystem::path PrivateSettingsHome::SettingsFile() const {
  return m_dir / "config" / "Tarnwick" / (ExecutableStem() + ".conf");
}
