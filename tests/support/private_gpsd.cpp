/*
 * Runs gpsd on a port the kernel picked and counts it as started only once it answers as a server.
 * Construction makes the directory, then tries to start gpsd, with a new port for each try; the
 * port of the last try is the one in the address. Waiting for relayed data is a separate step,
 * because gpsd can answer clients before a receiver has sent anything. That step connects as an
 * ordinary client through the program's own gpsd source.
 */
#include "tests/support/private_gpsd.h"

#include "platform/gpsd_source.h"
#include "tests/support/daemon_process.h"
#include "tests/support/scoped_environment.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Where the setup script's package puts it.
constexpr const char* GPSD_PROGRAM = "/usr/sbin/gpsd";

}  // namespace

// Binding to port 0 makes the kernel choose a free port, and getsockname reads back which one. The
// port is free again on return, so it is not reserved for the caller.
std::uint16_t FreeLocalPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("no free local port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

// An empty path must become an empty list: a list holding "" would pass gpsd an empty device name.
PrivateGpsd::PrivateGpsd(const std::string& devicePath, std::optional<int> baud)
    : PrivateGpsd(devicePath.empty() ? std::vector<std::string>{} : std::vector{devicePath}, baud) {}

PrivateGpsd::PrivateGpsd(const std::vector<std::string>& devicePaths, std::optional<int> baud, bool opensAtOnce)
    : m_directory(MakeTempDirectory("meridane-gpsd")) {
  if (access(GPSD_PROGRAM, X_OK) != 0) {
    throw std::runtime_error(std::string(GPSD_PROGRAM) + " is missing; scripts/setup installs it");
  }
  // Another program may take the free port between our look and gpsd's bind.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (TryStart(devicePaths, baud, opensAtOnce)) return;
  }
  // The destructor does not run when a constructor throws, so the log named here is still there to
  // read.
  throw std::runtime_error("gpsd did not start; see " + (m_directory / "gpsd.log").string());
}

bool PrivateGpsd::TryStart(const std::vector<std::string>& devicePaths, std::optional<int> baud, bool opensAtOnce) {
  m_port = FreeLocalPort();
  const std::string port = std::to_string(m_port);
  const std::string socketPath = (m_directory / "control.sock").string();
  const std::string logPath = (m_directory / "gpsd.log").string();
  // -N keeps gpsd in the foreground. Otherwise it would fork away, and the process id kept here
  // would be that of a parent that has already exited.
  std::vector<std::string> arguments = {GPSD_PROGRAM, "-N", "-b", "-S", port, "-F", socketPath};
  if (opensAtOnce) arguments.push_back("-n");
  if (baud) {
    arguments.push_back("-s");
    arguments.push_back(std::to_string(*baud));
  }
  arguments.insert(arguments.end(), devicePaths.begin(), devicePaths.end());
  m_pid = StartDaemon(arguments, logPath);

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    // An early exit, as when the port was taken meanwhile, ends this try at once instead of using
    // up the 10 s.
    if (HasEnded(m_pid)) {
      m_pid = -1;
      return false;
    }
    if (GpsdAnswers(Address(), 200ms)) return true;
    std::this_thread::sleep_for(20ms);
  }
  // A gpsd that runs but never answers is ended before the next try, which uses the same control
  // socket and log.
  Stop();
  return false;
}

PrivateGpsd::~PrivateGpsd() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(m_directory, ignored);
}

std::string PrivateGpsd::Address() const { return "gpsd://127.0.0.1:" + std::to_string(m_port); }

void PrivateGpsd::WaitUntilRelaying(const std::string& devicePath) const {
  const SerialOpenResult opened = OpenGpsdSource(Address() + devicePath);
  if (!opened.device) throw std::runtime_error(opened.failure);
  SerialDevice* const source = opened.device.get();
  // Two whole sentences, the second one after a pause no longer than a
  // burst's gap.
  source->SetTimeouts({1000ms, 1000ms, 1000ms, 1000ms, 1000ms});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  int lineEnds = 0;
  char buffer[256];
  // The first line end may close a sentence joined midway, so three are needed for two whole ones.
  // A read that brings nothing sets the count back: two line ends, a silence and one more count as
  // 1, not 3.
  while (lineEnds < 3 && std::chrono::steady_clock::now() < deadline) {
    const int count = source->Read(buffer, sizeof buffer);
    if (count < 0) throw std::runtime_error("gpsd stopped relaying");
    lineEnds = count == 0 ? 0 : lineEnds + static_cast<int>(std::count(buffer, buffer + count, '\n'));
  }
  if (lineEnds < 3) throw std::runtime_error("gpsd relays nothing");
}

void PrivateGpsd::Stop() { StopDaemon(m_pid); }
