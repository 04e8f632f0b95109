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
