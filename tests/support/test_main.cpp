// Every test program starts here. It gives the process a home, a settings
// directory, a runtime directory (where a running copy of the program is
// found) and a zone file of its own in a fresh temporary directory, so no
// test can read or change the user's settings and files or the system's time
// zone, keeps a gpsd the user runs out of the window's port list, and runs
// widgets offscreen. A test program that starts copies of
// itself passes its environment on: the copies keep the parent's directories.
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kTestHomeVariable = "MERIDANE_TEST_HOME";

class PrivateTestHome {
 public:
  PrivateTestHome() {
    if (std::getenv(kTestHomeVariable) != nullptr) return;
    m_home = MakeTempDirectory("meridane-test");
    std::filesystem::create_directories(m_home / "config");
    std::filesystem::create_directories(m_home / "runtime");
    // A runtime directory is its owner's alone, as the session makes it.
    std::filesystem::permissions(m_home / "runtime", std::filesystem::perms::owner_all);
    setenv(kTestHomeVariable, m_home.c_str(), 1);
    setenv("HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_home / "runtime").c_str(), 1);
    // The history of synchronisations, too, stays in the test's home.
    setenv("XDG_STATE_HOME", (m_home / "state").c_str(), 1);
    unsetenv("STATE_DIRECTORY");
    setenv("MERIDANE_ZONE_FILE", (m_home / "localtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A gpsd the user runs stays out of the window's port list: port 1 of
    // this computer is never a gpsd.
    setenv("MERIDANE_GPSD", "gpsd://127.0.0.1:1", 1);
  }
  ~PrivateTestHome() {
    if (m_home.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
  }
  PrivateTestHome(const PrivateTestHome&) = delete;
  PrivateTestHome& operator=(const PrivateTestHome&) = delete;

 private:
  std::filesystem::path m_home;
};

}  // namespace

int main(int argc, char** argv) {
  const PrivateTestHome home;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
