#include "platform/file_replacement.h"

#include "platform/posix/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

using Deadline = std::chrono::steady_clock::time_point;

std::string SystemReason(int error) { return std::generic_category().message(error); }

// How long a FIFO's writer waits between looks for a reader: a FIFO gives
// no way to wait for one that a deadline can end.
constexpr std::chrono::milliseconds kReaderLookInterval{10};

// Opens `path` for writing without waiting: a FIFO opens once a program has
// it open for reading, which is looked for until `deadline`.
int OpenInPlace(const std::string& path, Deadline deadline) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0 || errno != ENXIO || std::chrono::steady_clock::now() >= deadline) return fd;
    std::this_thread::sleep_for(kReaderLookInterval);
  }
}

// Writes all of `bytes` to a descriptor opened without waiting: a FIFO or a
// device that takes no more for now is waited for until `deadline`.
std::optional<std::string> WriteBy(int fd, std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return SystemReason(n == 0 ? EIO : errno);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd writable{fd, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) == 0) {
      return std::string("no program took the bytes in time");
    }
  }
  return std::nullopt;
}

std::optional<std::string> WriteInPlace(const std::string& path, const std::string& bytes, Deadline deadline) {
  const int fd = OpenInPlace(path, deadline);
  if (fd < 0) return errno == ENXIO ? std::string("no program opened it for reading in time") : SystemReason(errno);
  std::optional<std::string> failure = WriteBy(fd, bytes, deadline);
  if (::close(fd) != 0 && !failure) failure = SystemReason(errno);
  return failure;
}

// A new file beside `path`, made with the creator's usual permissions; -1
// with errno set when the folder takes none.
int CreateBeside(const std::string& path, std::string& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = path + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// The file a symbolic link at `path` names, also one not made yet; `path`
// itself when it is no link.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::string named(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), named.data(), named.size());
    if (length <= 0) return path;
    named.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = named.starts_with('/') || slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
  }
  return path;
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes, Deadline deadline) {
  const std::string target = FollowLinks(path);
  struct stat old {};
  std::optional<struct stat> existing;
  if (::stat(target.c_str(), &old) == 0) existing = old;
  if (existing && S_ISDIR(existing->st_mode)) return SystemReason(EISDIR);
  if (existing && !S_ISREG(existing->st_mode)) return WriteInPlace(target, bytes, deadline);

  std::string temporary;
  const int fd = CreateBeside(target, temporary);
  if (fd < 0) {
    const int error = errno;
    return error == EACCES || error == EPERM ? WriteInPlace(target, bytes, deadline) : SystemReason(error);
  }
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (existing) {
    if (::fchmod(fd, existing->st_mode & 07777) != 0 && error == 0) error = errno;
    // Only a privileged writer can give the file to its old owner; others
    // keep it as theirs, as any editor's save does.
    [[maybe_unused]] const int owned = ::fchown(fd, existing->st_uid, existing->st_gid);
  }
  if (::fsync(fd) != 0 && error == 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return SystemReason(error);
  }
  return std::nullopt;
}
