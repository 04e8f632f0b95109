#include "platform/gpsd_address.h"
#include "platform/gpsd_source.h"
#include "platform/line_params.h"
#include "platform/port_names.h"
#include "platform/serial_device.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_choices.h"
#include "serial/port_map.h"

#include <chrono>
#include <optional>
#include <utility>

namespace {

using std::chrono_literals::operator""ms;

// All five port timeouts: reads end 1000 ms after the last byte, or after
// 1000 ms a byte plus 1000 ms in all.
constexpr SerialTimeouts PORT_TIMEOUTS{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};

// How long an open waits for this computer's gpsd to list its receivers. A
// gpsd that runs answers within milliseconds, and where none runs the
// connection is refused at once; only a listener that never answers costs
// the whole wait.
constexpr std::chrono::milliseconds GPSD_CHECK_LIMIT{1000};

SerialOpenResult OpenDevice(const std::string& portName, const std::string& devicePath) {
  if (auto inProcess = OpenRunPortDevice(portName)) return std::move(*inProcess);
  if (IsGpsdName(devicePath)) return OpenGpsdSource(devicePath);
  // gpsd may run as an account of its own, whose open files this user cannot
  // see; asked, it says which devices are its own. Read beside it, the
  // receiver's bytes would be split between gpsd's clients and us.
  if (auto gpsdsOwn = GpsdUsingDevice(OfferedGpsdName(), devicePath, GPSD_CHECK_LIMIT)) return {nullptr, *gpsdsOwn};
  return OpenSerialDevice(devicePath);
}

// A gpsd name that names no port is one this system does not read, which
// the system's advice says.
std::string UnresolvedPortReason(const std::string& portName) {
  return IsGpsdName(portName) ? PortNameAdvice(portName) : "no device has this name";
}

}  // namespace

std::optional<std::string> OpenPort(const std::string& portName, const std::string& lineParams) {
  const auto devicePath = PortDevicePath(portName);
  SerialOpenResult opened = devicePath ? OpenDevice(portName, *devicePath)
                                        : SerialOpenResult{nullptr, portName + ": " + UnresolvedPortReason(portName)};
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
