/*
 * Repeats write() from the first byte not yet accepted until the buffer is through, retrying
 * interrupted calls.
 */
#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since retrying it could loop forever.
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}
