// The application object's start, message loop and help command.
#include "framework/win_app.h"

#include "framework/shell_execute.h"
#include "framework/win32/user_calls.h"

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return win32::RunMessageLoop(); }

void CWinApp::OnHelp() { ShellExecute(nullptr, "open", m_strHelpFilePath, "", "", SW_SHOW); }
