#include "platform/serial_device.h"

#include "platform/posix/serial_low_latency.h"
#include "platform/posix/serial_open_failure.h"
#include "platform/posix/serial_termios.h"
#include "platform/read_arrivals.h"
#include "platform/timed_read.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// What is left until `until`; none once it has passed.
timespec TimeUntil(Clock::time_point until) {
  const auto left = std::max(Clock::duration::zero(), until - Clock::now());
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

// A terminal device opened non-blocking, with an eventfd beside it in every
// poll() so that another thread can end a read that is waiting for data.
class PosixSerialDevice final : public SerialDevice {
 public:
  // With `restore`, the device is only listened to, and gets these settings
  // back before it is closed.
  PosixSerialDevice(int fd, int wakeFd, std::optional<termios2> restore)
      : m_fd(fd), m_wakeFd(wakeFd), m_restore(restore) {}

  ~PosixSerialDevice() override {
    if (m_restore) ioctl(m_fd, TCSETS2, &*m_restore);
    // On a pseudo-terminal whose far end stays open the exclusive flag
    // outlives this descriptor; cleared, the port can be opened again.
    ioctl(m_fd, TIOCNXCL);
    close(m_fd);
    close(m_wakeFd);
  }

  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    m_timeouts = timeouts;
    return true;
  }

  bool Configure(const LineParams& params) override {
    termios2 settings{};
    if (ioctl(m_fd, TCGETS2, &settings) != 0) return false;
    if (!ApplyLineParams(params, settings)) return false;
    if (ioctl(m_fd, TCSETS2, &settings) != 0) return false;
    if (m_restore) return true;
    // Every millisecond a byte waits in the driver is one the clock is set late.
    RequestLowLatency(m_fd);
    int rts = TIOCM_RTS;
    if (ioctl(m_fd, TIOCMBIS, &rts) != 0) {
      // Pseudo-terminals and some USB adapters have no modem lines at all.
      return errno == ENOTTY || errno == EINVAL;
    }
    return true;
  }

  void Purge() override { ioctl(m_fd, TCFLSH, TCIOFLUSH); }

  int Read(char* buffer, int size) override {
    return ReadByTimeouts(m_timeouts, buffer, size, m_arrivals,
                          [this](char* into, int room, Clock::time_point until) { return Receive(into, room, until); });
  }

  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override { return m_arrivals.At(offset); }

  std::optional<std::chrono::milliseconds> HandOverLatency() const override { return UsbLatencyTimer(m_fd); }

  void Wake() override {
    // The counter is never read back, so the eventfd stays readable and every
    // later poll() returns at once. Writing fails only on counter overflow.
    eventfd_write(m_wakeFd, 1);
  }

 private:
  ArrivedBytes Receive(char* into, int room, Clock::time_point until) {
    // ppoll rather than poll: a millisecond timeout rounded up would let
    // every timed-out read end up to a millisecond late.
    const timespec timeout = TimeUntil(until);
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const int ready = ppoll(fds, 2, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return {-1};
    if (fds[1].revents != 0) return {-1};
    if (ready <= 0 || fds[0].revents == 0) return {0};
    const ssize_t got = read(m_fd, into, static_cast<std::size_t>(room));
    if (got > 0) return {static_cast<int>(got), Clock::now()};
    // A hung-up terminal reads as end of file; with VMIN 1 a live one
    // never does.
    const bool noDataYet = got < 0 && (errno == EAGAIN || errno == EINTR);
    if (!noDataYet || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return {-1};
    return {0};
  }

  const int m_fd;
  const int m_wakeFd;
  const std::optional<termios2> m_restore;
  SerialTimeouts m_timeouts{};
  ReadArrivals m_arrivals;
};

// Opens the device, exclusively; one only listened to keeps the settings it
// had, to be put back.
SerialOpenResult OpenDevice(const std::string& devicePath, bool listenOnly) {
  const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, DescribeOpenError(devicePath, errno)};
  const auto fail = [fd](std::string failure) {
    close(fd);
    return SerialOpenResult{nullptr, std::move(failure)};
  };
  struct stat status{};
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || !isatty(fd)) return fail(DescribeNotATerminal(devicePath));
  // TIOCEXCL makes every further open fail except a privileged one; the lock
  // stops those as well. Neither stops a program that opened the device
  // before us without taking either, so look for one.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    return fail(DescribeHeldDevice(devicePath, FindHolder(devicePath)));
  }
  if (const auto opener = FindOtherOpener(status.st_rdev)) {
    ioctl(fd, TIOCNXCL);
    return fail(DescribeHeldDevice(devicePath, opener));
  }
  std::optional<termios2> restore;
  if (listenOnly) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0) {
      const int error = errno;
      ioctl(fd, TIOCNXCL);
      return fail(devicePath + ": " + std::strerror(error));
    }
    restore = settings;
  }
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    const int error = errno;
    ioctl(fd, TIOCNXCL);
    return fail(devicePath + ": " + std::strerror(error));
  }
  return {std::make_unique<PosixSerialDevice>(fd, wakeFd, restore), {}};
}

}  // namespace

SerialOpenResult OpenSerialDevice(const std::string& devicePath) { return OpenDevice(devicePath, false); }

SerialOpenResult OpenSerialDeviceToListen(const std::string& devicePath) { return OpenDevice(devicePath, true); }

std::optional<std::string> FindPortHolder(const std::string& devicePath) {
  struct stat status{};
  if (stat(devicePath.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  if (const DeviceLock lock = FindDeviceLock(status); lock.locked) return DescribeHeldDevice(devicePath, lock.holder);
  if (const auto opener = FindOtherOpener(status.st_rdev)) return DescribeHeldDevice(devicePath, opener);
  return std::nullopt;
}
