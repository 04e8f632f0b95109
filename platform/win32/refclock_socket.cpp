#include "platform/refclock_socket.h"

// chronyd runs on Unix-like systems only, and Windows has no Unix datagram
// sockets to reach it by.
std::unique_ptr<RefclockSink> OpenRefclockSocket(const std::string&, std::string& failure) {
  failure = "feeding chrony is not available on Windows";
  return nullptr;
}

bool HasRefclockSockets() { return false; }
