// The zone a file holds, read again only when the file has changed: local
// clock readings come from the zone file, and reading and decoding it on
// every one costs milliseconds that would show between two readings.
#pragma once

#include "platform/system_clock.h"

#include <mutex>
#include <optional>
#include <string>

class CZoneFileCache {
 public:
  // What ReadTimeZoneFile(path) gives now. The file counts as unchanged while
  // its device, inode, size, modification and change times stay the same: a
  // file replaced by rename is a new inode, one written in place has a new
  // change time. Safe from any thread.
  std::optional<TIME_ZONE_INFORMATION> Read(const std::string& path);

 private:
  struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  static std::optional<FileIdentity> IdentityOf(const std::string& path);

  std::mutex m_mutex;
  std::string m_path;
  std::optional<FileIdentity> m_identity;
  std::optional<TIME_ZONE_INFORMATION> m_zone;
};
