// The toolkit's application object for test programs, made on first use and
// kept until the program ends. Tests that build windows call this first.
#pragma once

class QApplication;

QApplication& TestApplication();
