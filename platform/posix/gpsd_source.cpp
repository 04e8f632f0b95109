#include "platform/gpsd_source.h"

#include "platform/gpsd_address.h"
#include "platform/gpsd_stream.h"
#include "platform/posix/tcp_connection.h"
#include "platform/read_arrivals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// A watch connection read by the serial device's rules, with an eventfd beside
// the socket in every poll() so that another thread can end a waiting read.
class GpsdSource final : public SerialDevice {
 public:
  GpsdSource(int socketFd, int wakeFd, GpsdNmeaFilter filter)
      : m_socket(socketFd), m_wakeFd(wakeFd), m_filter(std::move(filter)) {}

  ~GpsdSource() override {
    close(m_socket);
    close(m_wakeFd);
  }

  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    m_timeouts = timeouts;
    return true;
  }

  // The line between gpsd and the receiver is gpsd's to set.
  bool Configure(const LineParams&) override { return true; }

  // What gpsd has sent so far goes; the filter still learns from it where
  // gpsd's lines end.
  void Purge() override {
    char discarded[4096];
    ssize_t got = 0;
    while ((got = recv(m_socket, discarded, sizeof discarded, MSG_DONTWAIT)) > 0) {
      m_filter.Filter(discarded, static_cast<int>(got));
    }
  }

  int Read(char* buffer, int size) override {
    m_arrivals.Clear();
    return m_arrivals.Finish(ReadInto(buffer, size));
  }

  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override { return m_arrivals.At(offset); }

  bool IsRelay() const override { return true; }

  std::optional<LineParams> RelayedLine() const override { return m_filter.ReportedLine(); }

  void Wake() override { eventfd_write(m_wakeFd, 1); }

 private:
  int ReadInto(char* buffer, int size) {
    if (size < 0) return -1;
    const auto start = Clock::now();
    std::optional<Clock::time_point> lastByte;
    int count = 0;
    while (count < size) {
      const auto expiry = ReadExpiry(m_timeouts, size, start, lastByte);
      if (Clock::now() >= expiry) break;
      const timespec timeout = TimeLeft(expiry);
      pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
      const int ready = ppoll(fds, 2, &timeout, nullptr);
      if (ready < 0 && errno != EINTR) return -1;
      if (fds[1].revents != 0) return -1;
      if (ready <= 0 || fds[0].revents == 0) continue;
      // Never more than the read still wants: gpsd's lines only shrink what
      // came, so nothing is left over for the next read to misdate.
      const ssize_t got = recv(m_socket, buffer + count, static_cast<std::size_t>(size - count), MSG_DONTWAIT);
      if (got > 0) {
        const int kept = m_filter.Filter(buffer + count, static_cast<int>(got));
        if (kept == 0) continue;
        count += kept;
        lastByte = Clock::now();
        m_arrivals.Add(count, *lastByte);
        continue;
      }
      // gpsd stopped, or the connection broke.
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) return -1;
    }
    return count;
  }

  const int m_socket;
  const int m_wakeFd;
  SerialTimeouts m_timeouts{};
  GpsdNmeaFilter m_filter;
  ReadArrivals m_arrivals;
};

bool IsReply(const std::string& line, const char* replyClass) {
  return line.starts_with('{') && GpsdReplyField(line, "class") == replyClass;
}

// gpsd's greeting, then the watch request and gpsd's answers to it, up to its
// WATCH reply; after that come the receiver's sentences. The reason in
// `failure` otherwise. `filter` learns what gpsd says of the receiver's line.
bool StartWatch(int socketFd, const GpsdAddress& address, Clock::time_point deadline, GpsdNmeaFilter& filter,
                std::string& failure) {
  std::string line;
  const auto readLine = [&] {
    switch (ReadLineWithin(socketFd, deadline, line)) {
      case LineRead::Line: return true;
      case LineRead::Closed: failure = "gpsd closed the connection"; break;
      case LineRead::TimedOut: failure = "no answer from gpsd in time"; break;
      case LineRead::Failed: failure = "the connection failed"; break;
    }
    return false;
  };
  if (!readLine()) return false;
  if (!IsReply(line, "VERSION")) {
    failure = "what answers there is not gpsd";
    return false;
  }
  if (!SendWithin(socketFd, GpsdWatchRequest(address), deadline)) {
    failure = "gpsd closed the connection";
    return false;
  }
  bool noReceiver = false;
  while (readLine()) {
    if (IsReply(line, "ERROR")) {
      failure = "gpsd refused: " + GpsdReplyField(line, "message").value_or("no reason given");
      return false;
    }
    if (IsReply(line, "DEVICES")) noReceiver = line.find(R"("devices":[])") != std::string::npos;
    filter.Learn(line);
    if (IsReply(line, "WATCH")) {
      if (noReceiver) failure = "gpsd has no receiver";
      return !noReceiver;
    }
  }
  return false;
}

// Keeps a message from the network to one line of plain text.
std::string Printable(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
  constexpr std::size_t MAX_REASON = 200;
  if (text.size() > MAX_REASON) text = text.substr(0, MAX_REASON) + "...";
  return text;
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
  const int socketFd = ConnectTcpWithin(address->host, address->port, deadline, reason);
  if (socketFd < 0) return {nullptr, source + ": " + reason + "; is gpsd running there?"};
  GpsdNmeaFilter filter(address->device);
  if (!StartWatch(socketFd, *address, deadline, filter, reason)) {
    close(socketFd);
    return {nullptr, source + ": " + Printable(reason)};
  }
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    close(socketFd);
    return {nullptr, source + ": no wake-up event for the reader"};
  }
  return {std::make_unique<GpsdSource>(socketFd, wakeFd, std::move(filter)), {}};
}

bool GpsdAnswers(const std::string& portName, std::chrono::milliseconds limit) {
  const auto address = ParseGpsdAddress(portName);
  if (!address) return false;
  const auto deadline = Clock::now() + limit;
  std::string reason;
  const int socketFd = ConnectTcpWithin(address->host, address->port, deadline, reason);
  if (socketFd < 0) return false;
  std::string line;
  const bool greeted = ReadLineWithin(socketFd, deadline, line) == LineRead::Line && IsReply(line, "VERSION");
  close(socketFd);
  return greeted;
}
