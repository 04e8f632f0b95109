/*
 * Derives the application object's name, folder and help path from the executable's path, and
 * registers the object for AfxGetApp while it lives.
 */
#include "framework/win_app.h"

#include "framework/win32/program_text.h"
#include "framework/win32/user_calls.h"

#include <stdexcept>

namespace {

CWinApp* g_pApp = nullptr;

std::string ProgramText(const std::filesystem::path& path) { return ProgramTextFromWide(path.wstring()); }

}  // namespace

CWinApp::CWinApp()
    : m_strHelpFilePath(ProgramText(win32::ExecutablePath().replace_extension(".HLP"))),
      m_sAppName(ProgramText(win32::ExecutablePath().stem())),
      m_sProgramFolder(ProgramText(win32::ExecutablePath().parent_path())) {
  // Thrown before g_pApp changes, and no destructor follows, so the first object stays registered.
  if (g_pApp != nullptr) throw std::logic_error("a second application object was constructed");
  g_pApp = this;
}

CWinApp::~CWinApp() { g_pApp = nullptr; }

CWinApp* AfxGetApp() { return g_pApp; }
