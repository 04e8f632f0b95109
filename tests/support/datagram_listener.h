// A Unix datagram socket bound in a private directory, standing where
// chronyd's reference-clock socket would: what is sent to Path() can be
// taken back out, byte for byte.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

class DatagramListener {
 public:
  // Throws std::runtime_error when the socket cannot be made.
  DatagramListener();
  ~DatagramListener();
  DatagramListener(const DatagramListener&) = delete;
  DatagramListener& operator=(const DatagramListener&) = delete;

  std::string Path() const { return (m_directory / "refclock.sock").string(); }

  // The next datagram, waiting up to `limit` for it; none when none came.
  std::optional<std::string> Receive(std::chrono::milliseconds limit);

 private:
  std::filesystem::path m_directory;
  int m_fd = -1;
};
