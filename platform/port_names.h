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
// path used as it is, and so is a gpsd name (gpsd_address.h); any other
// name goes through `portMap` first, and an unmapped "COMn" (n from 1) is
// /dev/ttyS<n-1>, as the first serial port is COM1 on one system and ttyS0
// on the other. On Windows a port is "COMn", a name in the device namespace
// ("\\.\CNCA0") or one of the ports Windows lists; it goes to the system as
// it is, in the device namespace ("\\.\COM10"), and the map has no part.
// Windows reads no gpsd name.
std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap& portMap);

// The same with the user's port map that SetUserPortMap installed, none
// before.
std::optional<std::string> ResolvePortName(const std::string& portName);

// Installs the user's port map, in place of the one before (an empty function
// maps nothing). The application installs the map its settings store keeps;
// on Windows it has no part, as above. Call it on the thread that resolves
// names, while none is being resolved.
void SetUserPortMap(PortMap portMap);

// What to type instead of `portName`, which names no port here: one
// sentence for the user.
std::string PortNameAdvice(const std::string& portName);
