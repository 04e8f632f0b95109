#include "platform/posix/serial_open_failure.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

// The group that may read and write the device, when its mode lets a group
// do both; a user outside it meets "permission denied".
std::optional<std::string> DeviceGroup(const std::string& devicePath) {
  struct stat status{};
  if (stat(devicePath.c_str(), &status) != 0) return std::nullopt;
  if ((status.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return std::nullopt;
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(4096);
  if (getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  return std::string(found->gr_name);
}

std::optional<pid_t> ProcessId(const std::string& name) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

// Processes come and go while we look: whatever cannot be read is passed over.
template <typename Visit>
void ForEachEntry(const std::filesystem::path& folder, Visit visit) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (visit(entry->path())) return;
  }
}

// Through the descriptor's link, so a device reached by any of its names
// (/dev/serial/by-id/..., /dev/ttyUSB0) is the same device.
bool HasDeviceOpen(const std::filesystem::path& process, dev_t device) {
  bool found = false;
  ForEachEntry(process / "fd", [&](const std::filesystem::path& descriptor) {
    struct stat status{};
    found = stat(descriptor.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == device;
    return found;
  });
  return found;
}

// The number N of a pseudo-terminal's far end, /dev/pts/N, which the kernel
// gives as the device's minor number under the one major of all of them.
std::optional<unsigned> PseudoTerminalIndex(dev_t device) {
  constexpr unsigned kPseudoTerminalSlaveMajor = 136;
  if (major(device) != kPseudoTerminalSlaveMajor) return std::nullopt;
  return minor(device);
}

// Whether the process holds the master of pseudo-terminal `index`. Linux
// shows a master descriptor's terminal as "tty-index:" in its fdinfo, and no
// other descriptor has that line.
bool HoldsPseudoTerminalMaster(const std::filesystem::path& process, unsigned index) {
  const std::string wanted = "tty-index:\t" + std::to_string(index);
  bool found = false;
  ForEachEntry(process / "fdinfo", [&](const std::filesystem::path& descriptor) {
    std::ifstream info(descriptor);
    for (std::string line; !found && std::getline(info, line);) found = line == wanted;
    return found;
  });
  return found;
}

// A program that holds a pseudo-terminal's master is the device's other end,
// the one that writes what we read (socat, a replay, a simulator), even when
// it keeps the far end open too; only a program without the master shares
// our reads.
bool SharesReadsOf(const std::filesystem::path& process, dev_t device) {
  if (!HasDeviceOpen(process, device)) return false;
  const auto index = PseudoTerminalIndex(device);
  return !index || !HoldsPseudoTerminalMaster(process, *index);
}

std::string ProcessName(const std::filesystem::path& process) {
  std::string name;
  std::getline(std::ifstream(process / "comm"), name);
  return name.empty() ? "a program" : name;
}

}  // namespace

std::string DescribeOpenError(const std::string& devicePath, int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return devicePath + ": no such device";
    case EACCES:
    case EPERM:
      if (const auto group = DeviceGroup(devicePath)) {
        return devicePath + ": permission denied; members of the group " + *group +
               " may use it: sudo usermod -aG " + *group + " $USER, then log in again";
      }
      return devicePath + ": permission denied";
    case EBUSY:
      return DescribeHeldDevice(devicePath, FindHolder(devicePath));
    default:
      return devicePath + ": " + std::strerror(error);
  }
}

std::string DescribeHeldDevice(const std::string& devicePath, const std::optional<std::string>& opener) {
  return devicePath + ": held by another program" + (opener ? ": " + *opener : std::string());
}

std::string DescribeNotATerminal(const std::string& devicePath) { return devicePath + ": not a serial device"; }

std::optional<std::string> FindOtherOpener(dev_t device) {
  const pid_t self = getpid();
  std::optional<std::string> opener;
  ForEachEntry("/proc", [&](const std::filesystem::path& process) {
    const auto pid = ProcessId(process.filename().string());
    if (!pid || *pid == self || !SharesReadsOf(process, device)) return false;
    opener = ProcessName(process) + " (process " + std::to_string(*pid) + ")";
    return true;
  });
  return opener;
}

std::optional<std::string> FindHolder(const std::string& devicePath) {
  struct stat node{};
  if (stat(devicePath.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) return std::nullopt;
  if (const DeviceLock lock = FindDeviceLock(node); lock.holder) return lock.holder;
  return FindOtherOpener(node.st_rdev);
}

// "1: FLOCK  ADVISORY  WRITE 4242 00:05:87 0 EOF": the lock's kind, the
// holder, and the file as major:minor:inode, the device numbers in hex.
DeviceLock FindDeviceLock(const struct stat& status) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string id, kind, mode, access, file;
    pid_t pid = 0;
    // A waiter's line has "->" in the kind's place: it holds nothing.
    if (!(fields >> id >> kind) || kind != "FLOCK" || !(fields >> mode >> access >> pid >> file)) {
      continue;
    }
    unsigned long fileMajor = 0, fileMinor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(file.c_str(), "%lx:%lx:%llu", &fileMajor, &fileMinor, &inode) != 3) continue;
    if (fileMajor != major(status.st_dev) || fileMinor != minor(status.st_dev) || inode != status.st_ino) continue;
    if (pid == getpid()) return {true, std::nullopt};
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    return {true, ProcessName(process) + " (process " + std::to_string(pid) + ")"};
  }
  return {};
}
