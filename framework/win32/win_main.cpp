/*
 * Stores the command line and registers the common controls before InitInstance, which may need
 * both; FALSE from it returns 0 without a loop.
 */
#include "framework/win_main.h"

#include "framework/command_line.h"
#include "framework/win32/user_calls.h"
#include "framework/win_app.h"

#include <stdexcept>

int AfxWinMain(int argc, char** argv) {
  AfxSetCommandLine(argc, argv);
  win32::InitCommonControls();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) throw std::logic_error("the program has no application object");
  return app->InitInstance() != FALSE ? app->Run() : 0;
}
