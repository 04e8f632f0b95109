// The application object's start, message loop and help command.
#include "framework/win_app.h"

#include "framework/shell_execute.h"

#include <QCoreApplication>

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() { return QCoreApplication::exec(); }

void CWinApp::OnHelp() { ShellExecute(nullptr, "open", m_strHelpFilePath, "", "", SW_SHOW); }
