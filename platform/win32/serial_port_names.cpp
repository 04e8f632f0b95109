#include "platform/port_names.h"

#include "platform/com_port_number.h"
#include "platform/gpsd_address.h"
#include "platform/serial_device_list.h"

#include <algorithm>

namespace {

constexpr const char* kDeviceNamespace = R"(\\.\)";

}  // namespace

// Windows knows its ports by name, so a port's name goes to it as it is, in
// the device namespace: "COM10" and above open only in that form, and the
// lower numbers open in it as well. A port is COM and its number, a name in
// the device namespace already ("\\.\CNCA0", a virtual port's), or one that
// Windows' serial-port map lists now; any other name (a typing slip, a gpsd
// name, which Windows does not read) names none. There is no user's map here.
std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap&) {
  if (portName.starts_with(kDeviceNamespace)) {
    if (portName.size() == std::string_view(kDeviceNamespace).size()) return std::nullopt;
    return portName;
  }
  if (ComPortNumber(portName)) return kDeviceNamespace + portName;
  if (portName.empty() || IsGpsdName(portName)) return std::nullopt;
  const std::vector<std::string> present = ListSerialDevices();
  if (std::ranges::find(present, portName) != present.end()) return kDeviceNamespace + portName;
  return std::nullopt;
}

std::optional<std::string> ResolvePortName(const std::string& portName) { return ResolvePortName(portName, nullptr); }

void SetUserPortMap(PortMap) {}

std::string PortNameAdvice(const std::string& portName) {
  if (IsGpsdName(portName)) {
    return "Meridane reads no receiver through gpsd on Windows: type the COM port the receiver is on, such as COM3.";
  }
  return "Type COM and its number, such as COM3 or COM21.";
}
