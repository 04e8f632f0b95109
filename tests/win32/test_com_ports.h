// The COM ports that scripts/windows-tests puts simulated receivers on, named
// in the environment: MERIDANE_TEST_COM_PORT has a receiver sending sentences
// at 9600 baud on the computer's time, MERIDANE_TEST_SILENT_COM_PORT one that
// sends nothing. It also joins COM1 to another port by a null-modem cable,
// for a receiver that the test itself runs: MERIDANE_TEST_NULL_MODEM_PORT
// names the other end.
#pragma once

#include <string>

struct TestComPorts {
  std::string talking;
  std::string silent;
};

// Fails the test, and gives empty names, when the environment names none.
TestComPorts RequireTestComPorts();

// The far end of COM1's null-modem cable; throws std::runtime_error when the
// environment names none.
std::string RequireNullModemPort();
