#include "platform/serial_device_list.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path DeviceDir() {
  const char* dir = std::getenv(kDeviceDirVariable);
  return dir != nullptr && *dir != '\0' ? fs::path(dir) : fs::path("/dev");
}

// Entries that vanish while we look (a receiver unplugged) are passed over.
template <typename Visit>
void ForEachEntry(const fs::path& folder, Visit visit) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    visit(entry->path());
  }
}

bool IsUsbSerialName(const std::string& name) {
  return (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) && name.size() > 6;
}

}  // namespace

// udev makes the name from "usb-", the device's own serial id with '_' for
// every blank, and the interface ("-if00", for some drivers "-port0" after).
std::string ReadableDeviceName(const std::string& device) {
  const fs::path link(device);
  if (link.parent_path().filename() != "by-id") return device;
  std::string name = link.filename().string();
  if (name.starts_with("usb-")) name.erase(0, 4);
  if (const auto interface = name.rfind("-if"); interface != std::string::npos && interface > 0) name.erase(interface);
  std::ranges::replace(name, '_', ' ');
  std::error_code error;
  const fs::path target = fs::canonical(link, error);
  return error ? name : name + " (" + target.string() + ")";
}

std::vector<std::string> ListSerialDevices() {
  const fs::path dir = DeviceDir();
  std::vector<std::string> stableNames;
  // The devices those names stand for, so they are not listed twice.
  std::set<fs::path> named;
  ForEachEntry(dir / "serial" / "by-id", [&](const fs::path& link) {
    std::error_code error;
    const fs::path device = fs::canonical(link, error);
    if (error) return;  // a name left behind by a device that has gone
    stableNames.push_back(link.string());
    named.insert(device);
  });
  std::vector<std::string> plainNames;
  ForEachEntry(dir, [&](const fs::path& device) {
    std::error_code error;
    if (!IsUsbSerialName(device.filename().string()) || named.contains(fs::canonical(device, error))) return;
    plainNames.push_back(device.string());
  });
  std::ranges::sort(stableNames);
  std::ranges::sort(plainNames);
  stableNames.insert(stableNames.end(), plainNames.begin(), plainNames.end());
  return stableNames;
}

// A serial-core port (8250, PL011, ...) shows its UART's type in sysfs; 0
// is a port the driver reserved without finding a UART there, as most of
// the legacy /dev/ttyS1 to ttyS31 are.
std::vector<std::string> ListPresentSerialPorts() {
  std::vector<std::string> ports = ListSerialDevices();
  std::set<fs::path> listed;
  for (const std::string& port : ports) {
    std::error_code error;
    listed.insert(fs::canonical(port, error));
  }
  const fs::path dir = DeviceDir();
  std::vector<std::string> builtIn;
  ForEachEntry("/sys/class/tty", [&](const fs::path& tty) {
    int type = 0;
    if (!(std::ifstream(tty / "type") >> type) || type == 0) return;
    const fs::path device = dir / tty.filename();
    std::error_code error;
    if (!fs::exists(device, error) || listed.contains(fs::canonical(device, error))) return;
    builtIn.push_back(device.string());
  });
  std::ranges::sort(builtIn);
  ports.insert(ports.end(), builtIn.begin(), builtIn.end());
  return ports;
}
