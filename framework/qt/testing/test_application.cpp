#include "framework/qt/testing/test_application.h"

#include <QApplication>

QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "meridane-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: windows and icons of the tests may still exist at exit.
  static auto* application = new QApplication(argc, argv);
  application->setQuitOnLastWindowClosed(false);
  return *application;
}

// Test programs run under the leak checker in CI. The font library keeps the
// fonts it has looked up until the process ends, which the checker reports;
// only its own allocations are let go.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
