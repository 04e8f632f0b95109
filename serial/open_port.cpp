#include "framework/message_box.h"
#include "platform/line_params.h"
#include "platform/serial_device.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_map.h"

#include <chrono>

namespace {

using std::chrono_literals::operator""ms;

// All five port timeouts: reads end 1000 ms after the last byte, or after
// 1000 ms a byte plus 1000 ms in all.
constexpr SerialTimeouts PORT_TIMEOUTS{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};

void ShowInitiationFailure(const std::string& portName) {
  AfxMessageBox("The port " + portName + " initiation failure!", MB_OK);
}

}  // namespace

int OpenPort(const std::string& portName, const std::string& lineParams) {
  if (const auto devicePath = PortDevicePath(portName)) {
    theLink.port = OpenSerialDevice(*devicePath);
  }
  if (!theLink.port) {
    ShowInitiationFailure(portName);
    return 0;
  }
  const auto params = ParseLineParams(lineParams);
  if (!theLink.port->SetTimeouts(PORT_TIMEOUTS) || !params || !theLink.port->Configure(*params)) {
    // Kept open, the port would stay held until the program ends, and every
    // later start would fail to open it.
    theLink.port.reset();
    ShowInitiationFailure(portName);
    return 0;
  }
  theLink.port->Purge();
  return 1;
}
