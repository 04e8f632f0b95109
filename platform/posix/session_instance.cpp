// The claim is a listening local socket at $XDG_RUNTIME_DIR/<key>.socket: a
// copy that can connect to it knows that another copy holds the session. A
// socket file left behind by a copy that died refuses connections, and is
// replaced.
//
// Only the user's own copies count: the runtime directory is used only when
// it is the user's and no one else may write in it, and a listener of
// another account there (root's, say) is no holder, so that it can neither
// make a start end at once nor receive the show request. The holder, in
// turn, takes requests from its own user only.
#include "platform/session_instance.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr std::string_view kShowRequest = "show\n";
// How long the holder waits for a connected copy to say what it wants.
constexpr int kRequestTimeoutMs = 1000;

// A directory of this user's alone: owned by it, writable by no other.
bool IsOwnDirectory(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<sockaddr_un> SocketAddress(const std::string& key) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir == nullptr || *runtimeDir == '\0' || !IsOwnDirectory(runtimeDir)) return std::nullopt;
  const std::string path = std::string(runtimeDir) + "/" + key + ".socket";
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool Connect(int fd, const sockaddr_un& address) {
  return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Whether the process at the other end of `connection` runs as this user.
bool IsOwnUsersPeer(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// A connection to the holder; -1 when nothing of this user listens there.
int ConnectToHolder(const sockaddr_un& address) {
  const int fd = NewSocket();
  if (fd < 0) return -1;
  if (Connect(fd, address) && IsOwnUsersPeer(fd)) return fd;
  close(fd);
  return -1;
}

// Whether a connected copy asked for the window, within the timeout.
bool ReadShowRequest(int connection) {
  std::array<char, kShowRequest.size()> request{};
  std::size_t got = 0;
  while (got < request.size()) {
    pollfd ready{connection, POLLIN, 0};
    if (poll(&ready, 1, kRequestTimeoutMs) <= 0) return false;
    const ssize_t count = read(connection, request.data() + got, request.size() - got);
    if (count <= 0) return false;
    got += static_cast<std::size_t>(count);
  }
  return std::string_view(request.data(), request.size()) == kShowRequest;
}

class PosixSessionClaim final : public SessionClaim {
 public:
  PosixSessionClaim(int listener, int wake, std::string path, std::function<void()> onShowRequest)
      : m_listener(listener), m_wake(wake), m_path(std::move(path)), m_onShowRequest(std::move(onShowRequest)) {
    m_thread = std::thread([this] { Serve(); });
  }

  ~PosixSessionClaim() override {
    eventfd_write(m_wake, 1);
    m_thread.join();
    unlink(m_path.c_str());
    close(m_listener);
    close(m_wake);
  }

 private:
  void Serve() {
    for (;;) {
      pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents != 0) return;
      if (fds[0].revents == 0) continue;
      const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      const bool show = IsOwnUsersPeer(connection) && ReadShowRequest(connection);
      close(connection);
      if (show) m_onShowRequest();
    }
  }

  const int m_listener;
  const int m_wake;
  const std::string m_path;
  const std::function<void()> m_onShowRequest;
  std::thread m_thread;
};

// A claim that holds nothing, where the session has no runtime directory.
class UnguardedClaim final : public SessionClaim {};

// What trying to listen at the claim's address gave: the listening socket;
// or none, because a live copy listens there, or because no socket could be
// made there.
struct Listening {
  int fd = -1;
  bool heldByOther = false;
};

// Listens at `address`, replacing a dead copy's file or another account's.
Listening Listen(const sockaddr_un& address) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = NewSocket();
    if (fd < 0) return {};
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd, 4) == 0) return {fd};
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return {};
    const int holder = ConnectToHolder(address);
    if (holder >= 0) {
      close(holder);
      return {-1, true};
    }
    unlink(address.sun_path);
  }
  return {};
}

}  // namespace

// A session where the claim cannot be made at all runs the program unguarded
// rather than not at all.
std::unique_ptr<SessionClaim> ClaimSession(const std::string& key, std::function<void()> onShowRequest) {
  const std::optional<sockaddr_un> address = SocketAddress(key);
  if (!address) return std::make_unique<UnguardedClaim>();
  const Listening listening = Listen(*address);
  if (listening.heldByOther) return nullptr;
  if (listening.fd < 0) return std::make_unique<UnguardedClaim>();
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    close(listening.fd);
    unlink(address->sun_path);
    return std::make_unique<UnguardedClaim>();
  }
  return std::make_unique<PosixSessionClaim>(listening.fd, wake, address->sun_path, std::move(onShowRequest));
}

bool AskSessionHolderToShow(const std::string& key) {
  const std::optional<sockaddr_un> address = SocketAddress(key);
  if (!address) return false;
  const int holder = ConnectToHolder(*address);
  if (holder < 0) return false;
  const bool sent = send(holder, kShowRequest.data(), kShowRequest.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(kShowRequest.size());
  close(holder);
  return sent;
}
