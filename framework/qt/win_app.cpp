#include "framework/win_app.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

CWinApp* g_pApp = nullptr;

// /proc/self/exe names the file the program was loaded from however it was
// started (relative path, PATH search, symbolic link). Once that file has been
// replaced or removed, as by an upgrade while the program runs, the kernel
// appends " (deleted)", which must not move the settings to another store.
std::filesystem::path ExecutablePath() {
  std::string path = std::filesystem::read_symlink("/proc/self/exe").string();
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

}  // namespace

CWinApp::CWinApp()
    : m_strHelpFilePath((ExecutablePath().parent_path() / (ExecutablePath().stem().string() + ".HLP")).string()),
      m_sAppName(ExecutablePath().stem().string()),
      m_sProgramFolder(ExecutablePath().parent_path().string()) {
  if (g_pApp != nullptr) throw std::logic_error("a second application object was constructed");
  g_pApp = this;
}

CWinApp::~CWinApp() { g_pApp = nullptr; }

CWinApp* AfxGetApp() { return g_pApp; }
