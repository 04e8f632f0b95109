#include "platform/gpsd_address.h"
#include "platform/gpsd_source.h"
#include "platform/line_params.h"
#include "platform/serial_device.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_map.h"

#include <chrono>
#include <optional>
#include <utility>

namespace {

using std::chrono_literals::operator""ms;

// All five port timeouts: reads end 1000 ms after the last byte, or after
// 1000 ms a byte plus 1000 ms in all.
constexpr SerialTimeouts PORT_TIMEOUTS{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};

SerialOpenResult OpenDevice(const std::string& portName, const std::string& devicePath) {
  if (auto inProcess = OpenRunPortDevice(portName)) return std::move(*inProcess);
  return IsGpsdName(devicePath) ? OpenGpsdSource(devicePath) : OpenSerialDevice(devicePath);
}

}  // namespace

std::optional<std::string> OpenPort(const std::string& portName, const std::string& lineParams) {
  const auto devicePath = PortDevicePath(portName);
  SerialOpenResult opened =
      devicePath ? OpenDevice(portName, *devicePath) : SerialOpenResult{nullptr, portName + ": no device has this name"};
  if (!opened.device) return opened.failure;
  theLink.port = std::move(opened.device);
  const auto params = ParseLineParams(lineParams);
  if (!theLink.port->SetTimeouts(PORT_TIMEOUTS) || !params || !theLink.port->Configure(*params)) {
    // Kept open, the port would stay held until the program ends, and every
    // later start would fail to open it.
    theLink.port.reset();
    return *devicePath + ": the port refuses the settings " + lineParams;
  }
  theLink.port->Purge();
  return std::nullopt;
}
