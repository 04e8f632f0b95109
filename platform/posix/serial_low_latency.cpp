/*
 * Asks a serial driver for prompt delivery and reads how long a USB adapter may hold bytes back.
 * Both UsbLatencyTimer overloads only obtain the file status, from a descriptor or a path, and
 * share one sysfs lookup by device number.
 */
#include "platform/posix/serial_low_latency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>

void RequestLowLatency(int fd) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  // The kernel's flag constant is unsigned and the field signed.
  constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
  if ((serial.flags & kLowLatency) != 0) return;
  // The other settings go back as the driver reported them, since TIOCSSERIAL takes the whole
  // structure.
  serial.flags |= kLowLatency;
  ioctl(fd, TIOCSSERIAL, &serial);
}

namespace {

std::optional<std::chrono::milliseconds> UsbLatencyTimerOf(const struct stat& status) {
  if (!S_ISCHR(status.st_mode)) return std::nullopt;
  // The tty's device is the USB serial port, which carries the attribute.
  const std::string path = "/sys/dev/char/" + std::to_string(major(status.st_rdev)) + ":" +
                           std::to_string(minor(status.st_rdev)) + "/device/latency_timer";
  std::ifstream file(path);
  long long milliseconds = 0;
  // A file that is absent or holds no number fails the extraction; 0 is a valid timer.
  if (!(file >> milliseconds) || milliseconds < 0) return std::nullopt;
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace

std::optional<std::chrono::milliseconds> UsbLatencyTimer(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return std::nullopt;
  return UsbLatencyTimerOf(status);
}

std::optional<std::chrono::milliseconds> UsbLatencyTimer(const std::string& devicePath) {
  struct stat status {};
  if (stat(devicePath.c_str(), &status) != 0) return std::nullopt;
  return UsbLatencyTimerOf(status);
}
