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

// Every serial port present now that a receiver may be on: those of
// ListSerialDevices(), then, on POSIX systems, the computer's own serial
// ports that have a UART behind them (/dev/ttyS0, a Raspberry Pi's
// /dev/ttyAMA0), which the kernel lists under /sys/class/tty with a known
// port type, in the device folder above. On Windows the same as
// ListSerialDevices(), whose map holds the built-in ports too.
std::vector<std::string> ListPresentSerialPorts();

// A name the user can read for a device that ListSerialDevices gives. For a
// stable USB name, what it says of the device (the maker, the model and the
// serial number, as the system wrote them into the name) and the device it
// leads to now: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9014ABC-if00-port0
// reads "FTDI FT232R USB UART A9014ABC (/dev/ttyUSB0)", or without the part
// in brackets while the device is unplugged. Any other name as it is.
std::string ReadableDeviceName(const std::string& device);

constexpr const char* kDeviceDirVariable = "MERIDANE_DEVICE_DIR";
