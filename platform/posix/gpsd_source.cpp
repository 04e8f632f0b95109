#include "platform/gpsd_source.h"

#include "platform/gpsd_address.h"
#include "platform/gpsd_stream.h"
#include "platform/posix/serial_low_latency.h"
#include "platform/posix/tcp_connection.h"
#include "platform/read_arrivals.h"
#include "platform/timed_read.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Only a gpsd on this computer can hold, or tell of, this computer's devices.
bool IsThisComputer(const std::string& host) {
  return host == "localhost" || host.starts_with("127.") || host == "::1";
}

// Whether gpsd's receiver at `device` is the far end of a pseudo-terminal
// (socat, a replay, a Bluetooth or network bridge), by its name, or, where
// gpsd runs on this computer, by the device it leads to.
bool IsPseudoTerminalDevice(const std::string& device, bool local) {
  constexpr unsigned kPseudoTerminalSlaveMajor = 136;
  if (device.starts_with("/dev/pts/")) return true;
  struct stat status{};
  return local && stat(device.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
         major(status.st_rdev) == kPseudoTerminalSlaveMajor;
}

// One connection to gpsd, closed with this object; once watching, gpsd
// relays one receiver's sentences on it.
struct Watch {
  explicit Watch(int socketFd) : socket(socketFd) {}
  ~Watch() { close(socket); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  const int socket;
  std::string device;
  GpsdNmeaFilter filter;
};

// gpsd's watch connections, one for each receiver it may relay, read by the
// serial device's rules, with an eventfd beside the sockets in every poll()
// so that another thread can end a waiting read. Where there are several,
// the first receiver that sends is kept and the other connections closed.
class GpsdSource final : public SerialDevice {
 public:
  GpsdSource(GpsdAddress address, std::vector<std::unique_ptr<Watch>> watches, int wakeFd)
      : m_address(std::move(address)), m_watches(std::move(watches)), m_wakeFd(wakeFd) {}

  ~GpsdSource() override { close(m_wakeFd); }

  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    m_timeouts = timeouts;
    return true;
  }

  // The line between gpsd and the receiver is gpsd's to set.
  bool Configure(const LineParams&) override { return true; }

  // What gpsd has sent so far goes; the filters still learn from it where
  // gpsd's lines end.
  void Purge() override {
    char discarded[4096];
    for (const auto& watch : m_watches) {
      ssize_t got = 0;
      while ((got = recv(watch->socket, discarded, sizeof discarded, MSG_DONTWAIT)) > 0) {
        watch->filter.Filter(discarded, static_cast<int>(got));
      }
    }
  }

  int Read(char* buffer, int size) override {
    return ReadByTimeouts(m_timeouts, buffer, size, m_arrivals,
                          [this](char* into, int room, Clock::time_point until) { return Receive(into, room, until); });
  }

  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override { return m_arrivals.At(offset); }

  bool IsRelay() const override { return true; }

  // Known only once the receiver is: before that, several may stand behind.
  // A pseudo-terminal carries its bytes at whatever pace its far end writes
  // them, so the speed gpsd set on it says nothing.
  std::optional<LineParams> RelayedLine() const override {
    if (m_watches.size() != 1 || IsPseudoTerminal(m_watches.front()->device)) return std::nullopt;
    return m_watches.front()->filter.ReportedLine();
  }

  std::optional<ReceiverChoice> ChosenReceiver() const override { return m_choice; }

  // The receiver's port is readable here only where gpsd runs on this
  // computer, and known only once one receiver is.
  std::optional<std::chrono::milliseconds> HandOverLatency() const override {
    if (m_watches.size() != 1 || m_watches.front()->device.empty() || !IsThisComputer(m_address.host)) {
      return std::nullopt;
    }
    return UsbLatencyTimer(m_watches.front()->device);
  }

  void Wake() override { eventfd_write(m_wakeFd, 1); }

 private:
  bool IsPseudoTerminal(const std::string& device) const {
    return IsPseudoTerminalDevice(device, IsThisComputer(m_address.host));
  }

  // Waits for the first watch to bring the receiver's bytes; once one has,
  // it alone is read.
  ArrivedBytes Receive(char* into, int room, Clock::time_point until) {
    const timespec timeout = TimeLeft(until);
    std::vector<pollfd> fds;
    for (const auto& watch : m_watches) fds.push_back({watch->socket, POLLIN, 0});
    fds.push_back({m_wakeFd, POLLIN, 0});
    const int ready = ppoll(fds.data(), fds.size(), &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return {-1};
    if (fds.back().revents != 0) return {-1};
    if (ready <= 0) return {0};
    for (std::size_t at = 0; at < m_watches.size(); ++at) {
      if (fds[at].revents == 0) continue;
      Watch& watch = *m_watches[at];
      // Never more than the read still wants: gpsd's lines only shrink what
      // came, so nothing is left over for the next read to misdate.
      const ssize_t got = recv(watch.socket, into, static_cast<std::size_t>(room), MSG_DONTWAIT);
      if (got > 0) {
        const int kept = watch.filter.Filter(into, static_cast<int>(got));
        if (kept == 0) continue;
        // Bytes of a receiver come only once one is kept, so a read never
        // holds two receivers' sentences.
        if (m_watches.size() > 1) KeepOnly(at);
        return {kept, Clock::now()};
      }
      // gpsd stopped, or the connection broke.
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) return {-1};
    }
    return {0};
  }

  // Keeps the watch at `kept`, the first whose receiver sent, and closes the
  // others.
  void KeepOnly(std::size_t kept) {
    ReceiverChoice choice{"gpsd at " + FormatHostPort(m_address), {}, {}};
    for (std::size_t at = 0; at < m_watches.size(); ++at) {
      GpsdAddress receiver = m_address;
      receiver.device = m_watches[at]->device;
      (at == kept ? choice.chosen : choice.others.emplace_back()) = FormatGpsdName(receiver);
    }
    m_choice = std::move(choice);
    std::unique_ptr<Watch> watch = std::move(m_watches[kept]);
    m_watches.clear();
    m_watches.push_back(std::move(watch));
  }

  const GpsdAddress m_address;
  std::vector<std::unique_ptr<Watch>> m_watches;
  const int m_wakeFd;
  SerialTimeouts m_timeouts{};
  std::optional<ReceiverChoice> m_choice;
  ReadArrivals m_arrivals;
};

bool IsReply(const std::string& line, const char* replyClass) {
  return line.starts_with('{') && GpsdReplyField(line, "class") == replyClass;
}

// Keeps a message from the network to one line of plain text.
std::string Printable(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
  constexpr std::size_t MAX_REASON = 200;
  if (text.size() > MAX_REASON) text = text.substr(0, MAX_REASON) + "...";
  return text;
}

// One line from gpsd by `deadline`, or false with the reason in `failure`.
bool ReadReply(int socketFd, Clock::time_point deadline, std::string& line, std::string& failure) {
  switch (ReadLineWithin(socketFd, deadline, line)) {
    case LineRead::Line: return true;
    case LineRead::Closed: failure = "gpsd closed the connection"; break;
    case LineRead::TimedOut: failure = "no answer from gpsd in time"; break;
    case LineRead::Failed: failure = "the connection failed"; break;
  }
  return false;
}

// A connection to the gpsd at `address` that has greeted us, or null with
// the reason in `failure`.
std::unique_ptr<Watch> ConnectToGpsd(const GpsdAddress& address, Clock::time_point deadline, std::string& failure) {
  const int socketFd = ConnectTcpWithin(address.host, address.port, deadline, failure);
  if (socketFd < 0) {
    failure += "; is gpsd running there?";
    return nullptr;
  }
  auto connection = std::make_unique<Watch>(socketFd);
  std::string line;
  if (!ReadReply(socketFd, deadline, line, failure)) return nullptr;
  if (!IsReply(line, "VERSION")) {
    failure = "what answers there is not gpsd";
    return nullptr;
  }
  return connection;
}

// Sends `request` and reads gpsd's answers up to its reply of `replyClass`,
// which it returns; each line before it goes to `learn`. Nullopt with the
// reason in `failure`, gpsd's own when it refuses.
template <typename Learn>
std::optional<std::string> Ask(int socketFd, const std::string& request, const char* replyClass,
                               Clock::time_point deadline, std::string& failure, Learn learn) {
  if (!SendWithin(socketFd, request, deadline)) {
    failure = "gpsd closed the connection";
    return std::nullopt;
  }
  std::string line;
  while (ReadReply(socketFd, deadline, line, failure)) {
    if (IsReply(line, "ERROR")) {
      failure = "gpsd refused: " + GpsdReplyField(line, "message").value_or("no reason given");
      return std::nullopt;
    }
    if (IsReply(line, replyClass)) return line;
    learn(line);
  }
  return std::nullopt;
}

// The paths of the receivers gpsd has, in its order. Asks for no data, so
// gpsd opens no receiver for it.
std::optional<std::vector<std::string>> ListReceivers(int socketFd, Clock::time_point deadline,
                                                       std::string& failure) {
  const auto devices = Ask(socketFd, "?DEVICES;\n", "DEVICES", deadline, failure, [](const std::string&) {});
  if (!devices) return std::nullopt;
  return GpsdDevicePaths(*devices);
}

// Asks gpsd for the raw sentences of `watch`'s receiver; after gpsd's WATCH
// reply come the receiver's sentences. The filter learns what gpsd says of
// the receiver's line on the way.
bool StartWatch(Watch& watch, Clock::time_point deadline, std::string& failure) {
  watch.filter = GpsdNmeaFilter(watch.device);
  const auto learn = [&watch](const std::string& line) { watch.filter.Learn(line); };
  const auto reply = Ask(watch.socket, GpsdWatchRequest(watch.device), "WATCH", deadline, failure, learn);
  return reply.has_value();
}

// The receivers that `address` asks for: its device, or every one gpsd has
// that a watch request can name.
std::optional<std::vector<std::string>> ReceiversToWatch(const GpsdAddress& address, int socketFd,
                                                          Clock::time_point deadline, std::string& failure) {
  if (!address.device.empty()) return std::vector<std::string>{address.device};
  auto listed = ListReceivers(socketFd, deadline, failure);
  if (!listed) return std::nullopt;
  std::erase_if(*listed, [](const std::string& path) { return !IsGpsdDevicePath(path); });
  if (listed->empty()) failure = "gpsd has no receiver";
  return listed->empty() ? std::nullopt : listed;
}

// The same device, by any of its names (/dev/serial/by-id/..., /dev/ttyUSB0).
bool IsSameDevice(const std::string& one, const std::string& other) {
  if (one == other) return true;
  struct stat first{};
  struct stat second{};
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && S_ISCHR(first.st_mode) &&
         S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

}  // namespace

SerialOpenResult OpenGpsdSource(const std::string& portName) {
  const auto address = ParseGpsdAddress(portName);
  if (!address) {
    return {nullptr, Printable(portName) + ": not a gpsd address; write gpsd://HOST:PORT or gpsd://HOST:PORT/DEVICE"};
  }
  const auto deadline = Clock::now() + kGpsdOpenLimit;
  const std::string source = "gpsd at " + FormatHostPort(*address);
  std::string reason;
  const auto fail = [&] { return SerialOpenResult{nullptr, source + ": " + Printable(reason)}; };
  std::unique_ptr<Watch> first = ConnectToGpsd(*address, deadline, reason);
  if (!first) return fail();
  const auto receivers = ReceiversToWatch(*address, first->socket, deadline, reason);
  if (!receivers) return fail();
  std::vector<std::unique_ptr<Watch>> watches;
  for (const std::string& device : *receivers) {
    std::unique_ptr<Watch> watch = watches.empty() ? std::move(first) : ConnectToGpsd(*address, deadline, reason);
    if (!watch) return fail();
    watch->device = device;
    if (!StartWatch(*watch, deadline, reason)) return fail();
    watches.push_back(std::move(watch));
  }
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    reason = "no wake-up event for the reader";
    return fail();
  }
  return {std::make_unique<GpsdSource>(*address, std::move(watches), wakeFd), {}};
}

bool GpsdAnswers(const std::string& portName, std::chrono::milliseconds limit) {
  const auto address = ParseGpsdAddress(portName);
  if (!address) return false;
  std::string reason;
  return ConnectToGpsd(*address, Clock::now() + limit, reason) != nullptr;
}

std::optional<std::string> GpsdUsingDevice(const std::string& gpsdName, const std::string& devicePath,
                                           std::chrono::milliseconds limit) {
  const auto address = ParseGpsdAddress(gpsdName);
  if (!address || !IsThisComputer(address->host)) return std::nullopt;
  const auto deadline = Clock::now() + limit;
  std::string reason;
  const std::unique_ptr<Watch> connection = ConnectToGpsd(*address, deadline, reason);
  if (!connection) return std::nullopt;
  const auto listed = ListReceivers(connection->socket, deadline, reason);
  if (!listed) return std::nullopt;
  for (const std::string& path : *listed) {
    if (!IsSameDevice(path, devicePath)) continue;
    GpsdAddress receiver = *address;
    receiver.device = path;
    return "gpsd is using " + Printable(path) + ": use " + Printable(FormatGpsdName(receiver));
  }
  return std::nullopt;
}
