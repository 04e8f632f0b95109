#include "framework/message_box.h"
#include "platform/gpsd_address.h"
#include "platform/gpsd_source.h"
#include "platform/line_params.h"
#include "platform/serial_device.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_map.h"

#include <chrono>
#include <utility>

namespace {

using std::chrono_literals::operator""ms;

// All five port timeouts: reads end 1000 ms after the last byte, or after
// 1000 ms a byte plus 1000 ms in all.
constexpr SerialTimeouts PORT_TIMEOUTS{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};

// The first line names the port as the user chose it; the second says which
// device that was and why it failed.
void ShowInitiationFailure(const std::string& portName, const std::string& failure) {
  AfxMessageBox("The port " + portName + " initiation failure!\n" + failure, MB_OK);
}

SerialOpenResult OpenDevice(const std::string& portName, const std::string& devicePath) {
  if (auto inProcess = OpenRunPortDevice(portName)) return std::move(*inProcess);
  return IsGpsdName(devicePath) ? OpenGpsdSource(devicePath) : OpenSerialDevice(devicePath);
}

}  // namespace

int OpenPort(const std::string& portName, const std::string& lineParams) {
  const auto devicePath = PortDevicePath(portName);
  SerialOpenResult opened =
      devicePath ? OpenDevice(portName, *devicePath) : SerialOpenResult{nullptr, portName + ": no device has this name"};
  if (!opened.device) {
    ShowInitiationFailure(portName, opened.failure);
    return 0;
  }
  theLink.port = std::move(opened.device);
  const auto params = ParseLineParams(lineParams);
  if (!theLink.port->SetTimeouts(PORT_TIMEOUTS) || !params || !theLink.port->Configure(*params)) {
    // Kept open, the port would stay held until the program ends, and every
    // later start would fail to open it.
    theLink.port.reset();
    ShowInitiationFailure(portName, *devicePath + ": the port refuses the settings " + lineParams);
    return 0;
  }
  theLink.port->Purge();
  return 1;
}
