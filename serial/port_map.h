// Which device a port name opens. The user's port map is the Ports section of
// the settings store, as in
//   [Ports]
//   COM1=/dev/ttyACM0
// A mapping made for this run (CRunPortMapping) goes in front of it, and a
// name mapped by neither follows the system's rule (platform/port_names.h).
#pragma once

#include <optional>
#include <string>

// The device path that opening `portName` uses, or nullopt when the name
// stands for no device. Without an application object there is no store and
// so no stored map.
std::optional<std::string> PortDevicePath(const std::string& portName);

// The gpsd name (platform/gpsd_address.h) that opening `portName` uses, or
// nullopt when the name opens a device or nothing.
std::optional<std::string> PortGpsdSource(const std::string& portName);

// Points `portName` at `devicePath` while the object lives, in front of the
// stored map and without storing anything, so that a simulated receiver can
// be COM1 for one run while the user's own map stays as it is. Made and
// dropped on the window's thread while no run is open; one at a time per name.
class CRunPortMapping {
 public:
  // Throws std::logic_error when `portName` is mapped for this run already.
  CRunPortMapping(std::string portName, std::string devicePath);
  ~CRunPortMapping();
  CRunPortMapping(const CRunPortMapping&) = delete;
  CRunPortMapping& operator=(const CRunPortMapping&) = delete;

 private:
  std::string m_portName;
};
