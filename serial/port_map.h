// Which device a port name opens: a mapping made for this run
// (CRunPortMapping) first, then the system's rule with the user's port map
// (platform/port_names.h), which the application fills from the Ports section
// of its settings store, as in
//   [Ports]
//   COM1=/dev/ttyACM0
#pragma once

#include "platform/serial_device.h"

#include <functional>
#include <optional>
#include <string>

// The device path that opening `portName` uses, or nullopt when the name
// stands for no device.
std::optional<std::string> PortDevicePath(const std::string& portName);

// Whether `portName` names a port at all, whether or not its device is there
// now: what opening it refuses before it looks for the device (a name of
// no kind of port, a gpsd name that is no gpsd address), the window refuses
// when it is typed.
bool NamesAPort(const std::string& portName);

// The gpsd name (platform/gpsd_address.h) that opening `portName` uses, or
// nullopt when the name opens a device or nothing.
std::optional<std::string> PortGpsdSource(const std::string& portName);

// Opens the device inside this program that stands for `portName` in this
// run (CRunPortMapping with an opener); nullopt when none does.
std::optional<SerialOpenResult> OpenRunPortDevice(const std::string& portName);

// Points `portName` at `devicePath` while the object lives, in front of the
// stored map and without storing anything, so that a simulated receiver can
// be COM1 for one run while the user's own map stays as it is. Made and
// dropped on the window's thread while no run is open; one at a time per name.
class CRunPortMapping {
 public:
  using Opener = std::function<SerialOpenResult()>;

  // With an `open`er, the port is a device inside this program that the
  // opener gives, and `devicePath` only names it where the user sees one.
  // Throws std::logic_error when `portName` is mapped for this run already.
  CRunPortMapping(std::string portName, std::string devicePath, Opener open = {});
  ~CRunPortMapping();
  CRunPortMapping(const CRunPortMapping&) = delete;
  CRunPortMapping& operator=(const CRunPortMapping&) = delete;

 private:
  std::string m_portName;
};
