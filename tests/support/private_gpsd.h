// A real gpsd of the test's own, as users run it beside Meridane: started in
// the foreground on a free port of 127.0.0.1, with its control socket in a
// private directory, no system service, and the given device. It never
// writes to the device (-b), so the simulator hears nothing from it. Ended
// by its process id, by Stop() or on destruction.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PrivateGpsd {
 public:
  // Starts gpsd on `devicePath`, or with no receiver for "", and waits until
  // it greets a client; with `baud`, gpsd sets the device to that speed
  // rather than searching (-s), as a pseudo-terminal carries any speed.
  // Throws std::runtime_error when gpsd cannot be started or does not answer.
  explicit PrivateGpsd(const std::string& devicePath, std::optional<int> baud = std::nullopt);
  // The same with several receivers, in this order. Unless `opensAtOnce`,
  // gpsd leaves them closed until a client watches them, as the system's
  // gpsd service does: then, started as root, it may open only devices that
  // its own unprivileged account can.
  PrivateGpsd(const std::vector<std::string>& devicePaths, std::optional<int> baud, bool opensAtOnce = true);
  ~PrivateGpsd();
  PrivateGpsd(const PrivateGpsd&) = delete;
  PrivateGpsd& operator=(const PrivateGpsd&) = delete;

  // "gpsd://127.0.0.1:PORT"
  std::string Address() const;
  std::uint16_t Port() const { return m_port; }

  // Waits until gpsd relays the receiver's sentences (those of `devicePath`
  // where it has several): until it has made them out, it may let a second
  // or more go by. Throws std::runtime_error when nothing comes within 10 s.
  void WaitUntilRelaying(const std::string& devicePath = {}) const;

  // Ends gpsd (SIGTERM, then SIGKILL if it lingers) and waits for it.
  void Stop();

 private:
  bool TryStart(const std::vector<std::string>& devicePaths, std::optional<int> baud, bool opensAtOnce);

  std::filesystem::path m_directory;
  pid_t m_pid = -1;
  std::uint16_t m_port = 0;
};

// A port of 127.0.0.1 that nothing listens on at the moment.
std::uint16_t FreeLocalPort();
