#include "platform/port_names.h"

namespace {

constexpr const char* kDeviceNamespace = R"(\\.\)";

}  // namespace

// Windows knows its ports by name, so the name goes to it as it is, in the
// device namespace: "COM10" and above open only in that form, and the lower
// numbers open in it as well. There is no user's map here.
std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap&) {
  if (portName.empty()) return std::nullopt;
  if (portName.starts_with(kDeviceNamespace)) return portName;
  return kDeviceNamespace + portName;
}

std::optional<std::string> ResolvePortName(const std::string& portName) { return ResolvePortName(portName, nullptr); }

void SetUserPortMap(PortMap) {}
