/*
 * Binds a Unix datagram socket in a temporary directory of its own and hands over what arrives,
 * one datagram a call.
 */
#include "tests/support/datagram_listener.h"

#include "tests/support/scoped_environment.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

DatagramListener::DatagramListener() : m_directory(MakeTempDirectory("meridane-refclock")) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = Path();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  m_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0 || bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot bind " + path + ": " + std::strerror(errno));
  }
}

DatagramListener::~DatagramListener() {
  close(m_fd);
  // Given an error code, remove_all reports a file error there instead of throwing, which would
  // end the program in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_directory, ignored);
}

std::optional<std::string> DatagramListener::Receive(std::chrono::milliseconds limit) {
  pollfd ready{m_fd, POLLIN, 0};
  // A time-out (0) and an error (-1) both count as nothing received.
  if (poll(&ready, 1, static_cast<int>(limit.count())) != 1) return std::nullopt;
  char buffer[256];
  const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
  // Zero is an empty datagram and yields an empty string, not nullopt.
  if (got < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(got));
}
