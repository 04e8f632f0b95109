// The serial devices present on this computer, for the user to choose from.
#pragma once

#include <string>
#include <vector>

// The devices present now, each by the name that opens it. On Windows: the
// COM ports in the system's serial-port map, in the order of their numbers.
// On POSIX systems, by device path: first the stable
// names that the system gives USB serial devices (/dev/serial/by-id/...),
// which stay the same whichever socket the receiver is plugged into; then,
// for USB serial devices without such a name, /dev/ttyUSB* and /dev/ttyACM*.
// Each group sorted. The device folder is /dev unless the environment
// variable MERIDANE_DEVICE_DIR names another one (tests use that to make
// devices of their own).
std::vector<std::string> ListSerialDevices();

constexpr const char* kDeviceDirVariable = "MERIDANE_DEVICE_DIR";
