/*
 * Resolves a port name to a device path or gpsd name: those two pass unchanged, then the user's
 * map is asked, and COM numbers fall back to ttyS devices.
 */
#include "platform/port_names.h"

#include "platform/com_port_number.h"
#include "platform/gpsd_address.h"

#include <utility>

namespace {

PortMap& UserPortMap() {
  static PortMap portMap;
  return portMap;
}

}  // namespace

std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap& portMap) {
  if (portName.starts_with('/') || IsGpsdName(portName)) return portName;
  if (portMap) {
    std::string mapped = portMap(portName);
    // An empty answer means unmapped and leaves the name to the COM rule.
    if (!mapped.empty()) return mapped;
  }
  // COM counts from 1 and ttyS from 0, so COM3 gives /dev/ttyS2.
  if (const auto number = ComPortNumber(portName)) return "/dev/ttyS" + std::to_string(*number - 1);
  return std::nullopt;
}

std::optional<std::string> ResolvePortName(const std::string& portName) {
  return ResolvePortName(portName, UserPortMap());
}

void SetUserPortMap(PortMap portMap) { UserPortMap() = std::move(portMap); }

std::string PortNameAdvice(const std::string&) {
  return "Type COM and its number, a device path such as /dev/rfcomm0, or gpsd://host.";
}
