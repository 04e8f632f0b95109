/*
 * Turns a port name into something that can be opened. An absolute path or a gpsd name passes
 * unchanged, then the installed mapping is asked, and only after that does a COM name become a
 * serial device path.
 */
#include "platform/port_names.h"

#include "platform/gpsd_address.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// n for "COMn" with n a decimal number from 1 without leading zeros, in
// either letter case as Windows takes device names.
std::optional<unsigned> ComPortNumber(const std::string& name) {
  if (name.size() < 4) return std::nullopt;
  const std::string prefix = name.substr(0, 3);
  const bool isCom = std::equal(prefix.begin(), prefix.end(), "COM", [](char a, char b) {
    return a == b || a == b - 'A' + 'a';
  });
  if (!isCom || name[3] == '0') return std::nullopt;
  unsigned number = 0;
  const char* first = name.data() + 3;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // Trailing text, as in COM3x, stops the parse before the end, and a number too large for
  // unsigned gives an error; neither is a COM name.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

PortMap& UserPortMap() {
  static PortMap portMap;
  return portMap;
}

}  // namespace

std::optional<std::string> ResolvePortName(const std::string& portName, const PortMap& portMap) {
  if (portName.starts_with('/') || IsGpsdName(portName)) return portName;
  if (portMap) {
    std::string mapped = portMap(portName);
    if (!mapped.empty()) return mapped;
  }
  // COM counts from 1 and ttyS from 0, so COM3 gives /dev/ttyS2. The parser refuses a leading 0,
  // so the subtraction cannot wrap.
  if (const auto number = ComPortNumber(portName)) return "/dev/ttyS" + std::to_string(*number - 1);
  return std::nullopt;
}

std::optional<std::string> ResolvePortName(const std::string& portName) {
  return ResolvePortName(portName, UserPortMap());
}

void SetUserPortMap(PortMap portMap) { UserPortMap() = std::move(portMap); }
