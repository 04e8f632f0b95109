#include "framework/win_main.h"

#include "framework/command_line.h"
#include "framework/win_app.h"

#include <QApplication>

#include <stdexcept>

int AfxWinMain(int argc, char** argv) {
  // Before the toolkit takes out the options it knows.
  AfxSetCommandLine(argc, argv);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) throw std::logic_error("the program has no application object");
  const int exitCode = app->InitInstance() != FALSE ? app->Run() : 0;
  // Windows deleted on the way out go before the toolkit does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return exitCode;
}
