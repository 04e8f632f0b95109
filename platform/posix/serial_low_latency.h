// How quickly a Linux serial driver hands received bytes over.
#pragma once

#include <chrono>
#include <optional>
#include <string>

// Asks the driver of the open terminal `fd` to hand each received byte over
// at once rather than on its next scheduled push (ASYNC_LOW_LATENCY). Drivers
// without the setting (pseudo-terminals, most USB adapters) are left as they
// are; nothing is reported, as the port works either way.
void RequestLowLatency(int fd);

// The latency timer of the USB serial adapter behind `fd` (FTDI and similar
// chips hold received bytes up to this long, 16 ms by default), read from
// sysfs; nullopt for a port without one.
std::optional<std::chrono::milliseconds> UsbLatencyTimer(int fd);
// The same for the device at `devicePath` (any of its names), which need not
// be open here: a port that gpsd on this computer reads.
std::optional<std::chrono::milliseconds> UsbLatencyTimer(const std::string& devicePath);
