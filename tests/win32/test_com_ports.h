// The COM ports that scripts/windows-tests puts simulated receivers on, named
// in the environment: MERIDANE_TEST_COM_PORT has a receiver sending sentences
// at 9600 baud on the computer's time, MERIDANE_TEST_SILENT_COM_PORT one that
// sends nothing.
#pragma once

#include <string>

struct TestComPorts {
  std::string talking;
  std::string silent;
};

// Fails the test, and gives empty names, when the environment names none.
TestComPorts RequireTestComPorts();
