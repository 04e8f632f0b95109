/*
 * Hands clock samples to chronyd as datagrams over a Unix socket. Opening only checks the path's
 * length and makes an unconnected socket, so it succeeds even when nobody listens; a missing
 * reader first shows as a failed Send. Each Send names the stored address anew, so samples get
 * through again once chronyd has remade its socket, without reopening here.
 */
#include "platform/refclock_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The datagram chronyd's SOCK driver reads, field for field; it drops one
// of any other size or without the magic number.
struct SockSample {
  timeval tv;
  double offset;
  int pulse;  // 0: a time sample, not a pulse
  int leap;   // 0: no leap second announced (time sentences carry none)
  int pad;
  int magic;
};
constexpr int kSockMagic = 0x534f434b;

std::string SendFailure(int error) {
  switch (error) {
    case ENOENT: return "no such socket: chronyd has not made it (is it running, with a refclock SOCK line for it?)";
    case ECONNREFUSED: return "nothing reads it: chronyd is not running";
    case EAGAIN: return "chronyd is not keeping up: its queue is full";
    default: return std::strerror(error);
  }
}

class UnixDatagramSocket final : public RefclockSink {
 public:
  UnixDatagramSocket(int fd, const sockaddr_un& address) : m_fd(fd), m_address(address) {}
  ~UnixDatagramSocket() override { close(m_fd); }
  UnixDatagramSocket(const UnixDatagramSocket&) = delete;
  UnixDatagramSocket& operator=(const UnixDatagramSocket&) = delete;

  bool Send(const RefclockSample& sample, std::string& failure) override {
    using namespace std::chrono;
    // Zeroed as a whole, which also sets pulse, leap and pad; only the other fields are filled in
    // below.
    SockSample datagram{};
    const auto sinceEpoch = sample.systemTime.time_since_epoch();
    // Rounds down, not towards zero, so the remainder is never negative: 0.25 s before the epoch
    // gives second -1 and a remainder of 0.75 s.
    const auto whole = floor<seconds>(sinceEpoch);
    datagram.tv.tv_sec = static_cast<time_t>(whole.count());
    datagram.tv.tv_usec = static_cast<suseconds_t>((sinceEpoch - whole).count());
    datagram.offset = sample.offsetSeconds;
    datagram.magic = kSockMagic;
    // Without MSG_DONTWAIT a full queue would block the caller; with it the sample is dropped and
    // reported as EAGAIN.
    const ssize_t sent = sendto(m_fd, &datagram, sizeof datagram, MSG_DONTWAIT | MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address);
    if (sent == static_cast<ssize_t>(sizeof datagram)) return true;
    failure = sent < 0 ? SendFailure(errno) : "the datagram was cut short";
    return false;
  }

 private:
  int m_fd;
  sockaddr_un m_address;
};

}  // namespace

std::unique_ptr<RefclockSink> OpenRefclockSocket(const std::string& path, std::string& failure) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, since the copy below relies on the zeroed array for
  // its terminating null: of 108 bytes, 107 are usable.
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    failure = path.empty() ? "no socket path given" : "the path is longer than a socket's path may be";
    return nullptr;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    failure = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<UnixDatagramSocket>(fd, address);
}

bool HasRefclockSockets() { return true; }
