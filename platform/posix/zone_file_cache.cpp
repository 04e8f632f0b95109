/*
 * Remembers one path's decoded zone with the stat fields seen around the read. The lock is held
 * throughout, so concurrent callers wait for one decode instead of repeating it.
 */
#include "platform/posix/zone_file_cache.h"

#include "platform/posix/time_zone_file.h"

#include <sys/stat.h>

std::optional<CZoneFileCache::FileIdentity> CZoneFileCache::IdentityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev,          status.st_ino,           status.st_size,          status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

std::optional<TIME_ZONE_INFORMATION> CZoneFileCache::Read(const std::string& path) {
  const std::lock_guard lock(m_mutex);
  const std::optional<FileIdentity> before = IdentityOf(path);
  // A remembered nullopt is returned too, so an undecodable file is not parsed again until it
  // changes.
  if (before && m_identity == before && m_path == path) return m_zone;
  const std::optional<TIME_ZONE_INFORMATION> zone = ReadTimeZoneFile(path);
  // A file replaced while it was read is read again next time.
  const std::optional<FileIdentity> after = IdentityOf(path);
  m_path = path;
  // An empty identity never matches above, because `before` must hold a value.
  m_identity = before && before == after ? before : std::nullopt;
  m_zone = zone;
  return zone;
}
