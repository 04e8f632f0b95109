/*
 * Resolves port names, letting mappings made for this run win over the system's own names. A
 * CRunPortMapping enters its name when constructed and removes it when destroyed, and the lookups
 * consult that same table. A mapping gives a device path and may also give an opener, which is
 * then called instead of opening the path.
 */
#include "serial/port_map.h"

#include "platform/gpsd_address.h"
#include "platform/port_names.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace {

struct RunMapping {
  std::string devicePath;
  CRunPortMapping::Opener open;
};

std::map<std::string, RunMapping>& RunMappings() {
  static std::map<std::string, RunMapping> mappings;
  return mappings;
}

}  // namespace

std::optional<std::string> PortDevicePath(const std::string& portName) {
  const auto& mappings = RunMappings();
  if (const auto found = mappings.find(portName); found != mappings.end()) return found->second.devicePath;
  return ResolvePortName(portName);
}

bool NamesAPort(const std::string& portName) {
  const auto devicePath = PortDevicePath(portName);
  // A gpsd name must also parse as an address; another resolved path counts as it is.
  return devicePath && (!IsGpsdName(*devicePath) || ParseGpsdAddress(*devicePath));
}

std::optional<std::string> PortGpsdSource(const std::string& portName) {
  auto devicePath = PortDevicePath(portName);
  if (!devicePath || !IsGpsdName(*devicePath)) return std::nullopt;
  return devicePath;
}

std::optional<SerialOpenResult> OpenRunPortDevice(const std::string& portName) {
  const auto& mappings = RunMappings();
  const auto found = mappings.find(portName);
  // Without an opener the result is empty, which tells the caller to open the mapped path itself.
  if (found == mappings.end() || !found->second.open) return std::nullopt;
  return found->second.open();
}

CRunPortMapping::CRunPortMapping(std::string portName, std::string devicePath, Opener open)
    : m_portName(std::move(portName)) {
  // emplace leaves an existing entry alone, and a constructor that throws runs no destructor, so a
  // refused duplicate does not remove the first mapping.
  if (!RunMappings().emplace(m_portName, RunMapping{std::move(devicePath), std::move(open)}).second) {
    throw std::logic_error("port " + m_portName + " is mapped for this run already");
  }
}

CRunPortMapping::~CRunPortMapping() { RunMappings().erase(m_portName); }
