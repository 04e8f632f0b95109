/*
 * Takes the names of the test COM ports from environment variables, treating an unset variable
 * like an empty one; a missing receiver port is recorded as a test failure, a missing null-modem
 * end is thrown.
 */
#include "tests/win32/test_com_ports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

std::string PortFrom(const char* variable) {
  const char* name = std::getenv(variable);
  return name != nullptr ? name : "";
}

}  // namespace

TestComPorts RequireTestComPorts() {
  TestComPorts ports{PortFrom("MERIDANE_TEST_COM_PORT"), PortFrom("MERIDANE_TEST_SILENT_COM_PORT")};
  if (ports.talking.empty() || ports.silent.empty()) {
    // This does not end the calling test, which has to check for the failure itself.
    ADD_FAILURE() << "run through scripts/windows-tests, which puts simulated receivers on COM ports";
  }
  return ports;
}

std::string RequireNullModemPort() {
  const std::string port = PortFrom("MERIDANE_TEST_NULL_MODEM_PORT");
  if (port.empty()) throw std::runtime_error("run through scripts/windows-tests, which joins COM1 to another COM port");
  return port;
}
