/*
 * Connects to a host and exchanges text over the socket, with one absolute deadline per call
 * rather than a timeout per step. Connecting first resolves the host, then tries its addresses in
 * turn until one accepts. Each wait asks for the time left anew, so interruptions and partial
 * transfers do not extend it. The lookup is the one step that cannot be interrupted, so it runs on
 * its own thread and shares its result through a reference-counted object.
 */
#include "platform/posix/tcp_connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Lines longer than this are not gpsd's; gpsd's longest, a device list, stays
// well below it.
constexpr std::size_t MAX_LINE = 64 * 1024;

// One lookup's result, shared by the thread that asks the name service and
// the caller, who may have stopped waiting for it.
struct Lookup {
  // Guards the result fields once the lookup thread has started; the numeric attempt before that
  // runs on one thread and needs no lock.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int error = 0;
  addrinfo* addresses = nullptr;

  Lookup() = default;
  // The destructor frees the address list, so a copy would free it twice.
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;
  ~Lookup() {
    if (addresses != nullptr) freeaddrinfo(addresses);
  }
};

int LookUp(const std::string& host, const std::string& service, int flags, addrinfo** addresses) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return getaddrinfo(host.c_str(), service.c_str(), &hints, addresses);
}

// The addresses of `host`, or null with `failure` set. A numeric address
// needs no name service; a name may, and that can take long.
std::shared_ptr<Lookup> LookUpWithin(const std::string& host, std::uint16_t port, Clock::time_point deadline,
                                     std::string& failure) {
  auto lookup = std::make_shared<Lookup>();
  const std::string service = std::to_string(port);
  lookup->error = LookUp(host, service, AI_NUMERICHOST | AI_NUMERICSERV, &lookup->addresses);
  if (lookup->error == 0) return lookup;
  // EAI_NONAME here only means that the text is not a numeric address, so the name service is
  // asked next; other errors are final.
  if (lookup->error != EAI_NONAME) {
    failure = host + ": " + gai_strerror(lookup->error);
    return nullptr;
  }
  lookup->error = 0;
  // The thread captures the shared pointer and copies of the strings, because the caller may
  // return first. Whichever side lets go last frees the addresses.
  std::thread([lookup, host, service] {
    // The result goes into a local first, so the slow call runs without the mutex and the caller
    // can still wake at its deadline.
    addrinfo* addresses = nullptr;
    const int error = LookUp(host, service, AI_NUMERICSERV | AI_ADDRCONFIG, &addresses);
    const std::lock_guard lock(lookup->mutex);
    lookup->error = error;
    lookup->addresses = addresses;
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  std::unique_lock lock(lookup->mutex);
  if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
    failure = "looking up " + host + " took too long";
    return nullptr;
  }
  if (lookup->error != 0) {
    failure = host + ": " + (lookup->error == EAI_NONAME ? "no such host" : gai_strerror(lookup->error));
    return nullptr;
  }
  return lookup;
}

// A socket connected to `address`, or -1 with errno set (ETIMEDOUT when the
// deadline passed first).
int ConnectOne(const addrinfo& address, Clock::time_point deadline) {
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return -1;
  int error = 0;
  if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd connecting{fd, POLLOUT, 0};
      int ready = 0;
      do {
        const timespec left = TimeLeft(deadline);
        ready = ppoll(&connecting, 1, &left, nullptr);
      } while (ready < 0 && errno == EINTR);
      // Writability means only that the attempt has ended. SO_ERROR then replaces EINPROGRESS with
      // the outcome, 0 for a connection.
      socklen_t size = sizeof error;
      if (ready == 0) {
        error = ETIMEDOUT;
      } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
      }
    }
  }
  if (error != 0) {
    close(fd);
    // Restored after close(), which may itself change errno.
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

timespec TimeLeft(Clock::time_point deadline) {
  // Clamped at zero because ppoll() rejects a negative timeout; a passed deadline becomes a poll
  // that returns at once. With 1.5 s left the result is {1, 500000000}.
  const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

int ConnectTcpWithin(const std::string& host, std::uint16_t port, Clock::time_point deadline,
                     std::string& failure) {
  const auto lookup = LookUpWithin(host, port, deadline, failure);
  if (!lookup) return -1;
  // Reported if the address list is empty; otherwise the last address tried supplies the error.
  int error = EHOSTUNREACH;
  for (const addrinfo* address = lookup->addresses; address != nullptr; address = address->ai_next) {
    const int fd = ConnectOne(*address, deadline);
    if (fd >= 0) return fd;
    error = errno;
    // All addresses share the deadline, so after a timeout there is no time left for the next one.
    if (error == ETIMEDOUT) break;
  }
  failure = error == ETIMEDOUT ? std::string("no answer in time") : std::string(std::strerror(error));
  // The message follows other text in a sentence style of lower case: "Connection refused" becomes
  // "connection refused".
  std::transform(failure.begin(), failure.begin() + 1, failure.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return -1;
}

LineRead ReadLineWithin(int socketFd, Clock::time_point deadline, std::string& line) {
  line.clear();
  char peeked[4096];
  // The limit is checked before each chunk, so a line may pass it by up to one buffer before
  // reading stops with Failed.
  while (line.size() < MAX_LINE) {
    pollfd socket{socketFd, POLLIN, 0};
    const timespec left = TimeLeft(deadline);
    const int ready = ppoll(&socket, 1, &left, nullptr);
    if (ready < 0 && errno != EINTR) return LineRead::Failed;
    if (ready == 0) return LineRead::TimedOut;
    if (ready < 0) continue;
    // Peeking leaves the bytes queued until the line's end is known, so nothing after the LF is
    // consumed.
    const ssize_t got = recv(socketFd, peeked, sizeof peeked, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0) return LineRead::Closed;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return LineRead::Failed;
    }
    const char* end = std::find(peeked, peeked + got, '\n');
    // For "abc\ndef" got is 7 and the LF is at index 3, so 4 bytes are taken and "def" stays.
    // Without an LF the whole chunk is taken and the loop waits for more.
    const auto take = static_cast<std::size_t>(end == peeked + got ? got : end - peeked + 1);
    if (recv(socketFd, peeked, take, MSG_DONTWAIT) != static_cast<ssize_t>(take)) return LineRead::Failed;
    line.append(peeked, take);
    if (line.ends_with('\n')) return LineRead::Line;
  }
  return LineRead::Failed;
}

bool SendWithin(int socketFd, const std::string& text, Clock::time_point deadline) {
  std::size_t sent = 0;
  // Sending is tried before waiting, so ppoll() runs only when the socket takes no more. A false
  // result may leave part of the text already sent.
  while (sent < text.size()) {
    // No SIGPIPE from a peer that has gone: the failed send says it.
    const ssize_t got = send(socketFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (got > 0) {
      sent += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd socket{socketFd, POLLOUT, 0};
    const timespec left = TimeLeft(deadline);
    if (ppoll(&socket, 1, &left, nullptr) == 0) return false;
  }
  return true;
}
