// Port names that stand for a receiver shared through gpsd, the daemon that
// owns the receiver and relays its sentences to every program that asks:
//   gpsd://                        gpsd on this computer, its usual port 2947
//   gpsd://HOST  gpsd://HOST:PORT  gpsd at HOST (a name, an IPv4 address, or
//                                  an IPv6 address in brackets)
//   gpsd://HOST:PORT/DEVICE        only the receiver gpsd knows as DEVICE
// These names name a network peer and come from settings files and command
// lines, so the whole name is checked before anything is looked up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GpsdAddress {
  std::string host;    // without brackets
  std::uint16_t port;  // 1 to 65535
  std::string device;  // "" for every receiver gpsd has
};

inline constexpr const char* kGpsdScheme = "gpsd://";
inline constexpr const char* kGpsdDefaultHost = "localhost";
inline constexpr std::uint16_t kGpsdDefaultPort = 2947;

// Whether `portName` asks for gpsd at all, well formed or not.
bool IsGpsdName(const std::string& portName);

// The address `portName` names; nullopt for a name that is not a gpsd name, or
// one with anything malformed in it.
std::optional<GpsdAddress> ParseGpsdAddress(const std::string& portName);

// "HOST:PORT", with an IPv6 host in brackets, for messages.
std::string FormatHostPort(const GpsdAddress& address);

// The shortest port name for `address`: "gpsd:///dev/ttyUSB0" for the device
// of the gpsd at localhost:2947, else "gpsd://HOST:PORT/DEVICE".
std::string FormatGpsdName(const GpsdAddress& address);

// Whether `device` may stand after the address as the device path: one that
// begins with '/' and holds nothing that a request to gpsd would have to escape.
bool IsGpsdDevicePath(std::string_view device);
