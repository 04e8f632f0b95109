#include "platform/serial_device_list.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

// "COM12" -> 12; anything else after the COM ports, by name.
unsigned long PortNumber(const std::string& name) {
  if (name.size() <= 3 || _strnicmp(name.c_str(), "COM", 3) != 0) return ~0UL;
  return std::strtoul(name.c_str() + 3, nullptr, 10);
}

}  // namespace

// A COM port's name is the one Windows shows in its own lists.
std::string ReadableDeviceName(const std::string& device) { return device; }

// Windows keeps the ports present in its serial-port map, one value per port
// whose data is the port's name; USB adapters come and go there as they are
// plugged in.
std::vector<std::string> ListSerialDevices() {
  std::vector<std::string> ports;
  HKEY map = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map) != ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    char valueName[256];
    DWORD valueNameSize = sizeof valueName;
    char data[256];
    DWORD dataSize = sizeof data - 1;
    DWORD type = 0;
    const LSTATUS status = RegEnumValueA(map, index, valueName, &valueNameSize, nullptr, &type,
                                         reinterpret_cast<BYTE*>(data), &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    data[dataSize] = '\0';
    const std::string name(data);
    if (!name.empty() && std::ranges::find(ports, name) == ports.end()) ports.push_back(name);
  }
  RegCloseKey(map);
  std::ranges::sort(ports, [](const std::string& a, const std::string& b) {
    const unsigned long left = PortNumber(a);
    const unsigned long right = PortNumber(b);
    return left != right ? left < right : a < b;
  });
  return ports;
}

std::vector<std::string> ListPresentSerialPorts() { return ListSerialDevices(); }
