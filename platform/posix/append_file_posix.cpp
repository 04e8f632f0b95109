/*
 * Appends bytes to the file at a path, creating it when missing, and returns the reason when that
 * fails.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// O_APPEND makes each write land at the end as one piece, whoever else
// appends.
std::optional<std::string> AppendToFile(const std::string& path, const std::string& bytes) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // The reason is taken before close(), which may overwrite errno.
      const std::string reason = count < 0 ? std::strerror(errno) : "nothing was written";
      close(fd);
      return reason;
    }
    written += static_cast<std::size_t>(count);
  }
  if (close(fd) != 0) return std::strerror(errno);
  return std::nullopt;
}
