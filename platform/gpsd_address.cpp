/*
 * Turns a gpsd port name into host, port and device, and back into text. Parsing cuts the name at
 * the first slash after the scheme, checks the device part, then takes the host and last the port
 * from what stands before the slash. Each step refuses the whole name on a malformed part, so a
 * returned address has passed all the checks. Formatting relies on that and checks nothing again.
 */
#include "platform/gpsd_address.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Host names as the Internet spells them: dot-separated labels of letters,
// digits and inner hyphens (an IPv4 address is one too).
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelStart = 0;
  // The bound is <= so that a trailing dot is caught: for "a." labelStart becomes 2, equal to the
  // size, and the empty label found there is refused. Without a trailing dot, labelStart ends one
  // past the size and the loop stops.
  while (labelStart <= host.size()) {
    const std::size_t dot = std::min(host.find('.', labelStart), host.size());
    const std::string_view label = host.substr(labelStart, dot - labelStart);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
      if (!IsAsciiAlnum(c) && c != '-') return false;
    }
    labelStart = dot + 1;
  }
  return true;
}

// What may stand between the brackets; whether it is an address the system
// takes is left to the lookup.
bool IsIpv6Text(std::string_view host) {
  // A colon is required, so an IPv4 address or a name in brackets is refused.
  if (host.size() < 2 || host.size() > 45 || host.find(':') == std::string_view::npos) return false;
  for (const char c : host) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != ':' && c != '.') return false;
  }
  return true;
}

std::optional<std::uint16_t> PortNumber(std::string_view text) {
  // Refusing a leading zero rules out port 0 as well as spellings such as "02947".
  if (text.empty() || text.front() == '0') return std::nullopt;
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end must be reached, or "2947x" would pass as 2947; 70000 fits the unsigned number, so the
  // range needs its own test before the cast to 16 bits.
  if (error != std::errc() || end != text.data() + text.size() || number > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

}  // namespace

// A device path goes into a request as a JSON string, so quotes, backslashes,
// blanks and control characters are refused rather than escaped.
bool IsGpsdDevicePath(std::string_view device) {
  if (device.size() < 2 || device.size() > 255 || device.front() != '/') return false;
  for (const char c : device) {
    if (c <= ' ' || c > '~' || c == '"' || c == '\\') return false;
  }
  return true;
}

bool IsGpsdName(const std::string& portName) { return portName.starts_with(kGpsdScheme); }

std::optional<GpsdAddress> ParseGpsdAddress(const std::string& portName) {
  if (!IsGpsdName(portName)) return std::nullopt;
  const std::string_view rest = std::string_view(portName).substr(std::string_view(kGpsdScheme).size());
  // Without a slash this is the size of the rest, which leaves the device empty.
  const std::size_t slash = std::min(rest.find('/'), rest.size());
  std::string_view authority = rest.substr(0, slash);
  GpsdAddress address{kGpsdDefaultHost, kGpsdDefaultPort, std::string(rest.substr(slash))};
  if (!address.device.empty() && !IsGpsdDevicePath(address.device)) return std::nullopt;
  if (authority.empty()) return address;

  std::string_view host;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    if (!IsIpv6Text(host)) return std::nullopt;
    authority.remove_prefix(close + 1);
    // The port is read after dropping one character, so that character must be the colon;
    // otherwise "[::1]2947" would be read as port 947.
    if (!authority.empty() && authority.front() != ':') return std::nullopt;
  } else {
    // An IPv6 address without brackets fails here: "::1" is cut at its first colon, and the empty
    // host is refused.
    host = authority.substr(0, std::min(authority.find(':'), authority.size()));
    if (!IsHostName(host)) return std::nullopt;
    authority.remove_prefix(host.size());
  }
  address.host = std::string(host);
  if (authority.empty()) return address;
  // A colon with nothing after it gives an empty text, which PortNumber refuses.
  const auto port = PortNumber(authority.substr(1));
  if (!port) return std::nullopt;
  address.port = *port;
  return address;
}

std::string FormatHostPort(const GpsdAddress& address) {
  // IsHostName admits no colon, so in a parsed address a colon marks an IPv6 host.
  const bool ipv6 = address.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string FormatGpsdName(const GpsdAddress& address) {
  // Both must be the defaults: localhost with port 2948 is written out in full, or the port would
  // be lost on parsing the name again.
  const bool usual = address.host == kGpsdDefaultHost && address.port == kGpsdDefaultPort;
  return kGpsdScheme + (usual ? std::string() : FormatHostPort(address)) + address.device;
}
