// From the port names the user picks ("COM1" to "COM16") to the device the
// operating system opens.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The user's own mapping of port names to devices: the device for a name, or
// "" when the name is not mapped.
using PortMap = std::function<std::string(const std::string& portName)>;

// The device path that opening `portName` uses, or nullopt when the name
// stands for no device. On POSIX systems a name beginning with '/' is a device
// path used as it is, and so is a gpsd name (gpsd_address.h); any other name goes through `portMap` first, and an
// unmapped "COMn" (n from 1) is /dev/ttyS<n-1>, as the first serial port is
// COM1 on one system and ttyS0 on the other. On Windows the name goes to the
// system as it is, in the device namespace ("\\.\COM10"), and the map has
// no part.
std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap& portMap);
