#include "platform/file_replacement.h"

#include "platform/posix/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

namespace {

bool WriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  return ::close(fd) == 0 && written;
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

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
  const std::string target = FollowLinks(path);
  struct stat old {};
  std::optional<struct stat> existing;
  if (::stat(target.c_str(), &old) == 0) existing = old;
  if (existing && !S_ISREG(existing->st_mode)) return WriteInPlace(target, bytes);

  std::string temporary;
  const int fd = CreateBeside(target, temporary);
  if (fd < 0) return (errno == EACCES || errno == EPERM) && WriteInPlace(target, bytes);
  bool written = WriteAll(fd, bytes);
  if (existing) {
    written = written && ::fchmod(fd, existing->st_mode & 07777) == 0;
    // Only a privileged writer can give the file to its old owner; others
    // keep it as theirs, as any editor's save does.
    [[maybe_unused]] const int owned = ::fchown(fd, existing->st_uid, existing->st_gid);
  }
  written = ::fsync(fd) == 0 && written;
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
