#include "platform/posix/serial_open_failure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

// /proc/locks as Linux 6.1 writes it; the device node was read from file
// system 00:05 (devtmpfs) as inode 123.
TEST(LockHolder, FindsTheOtherProcessWithAFlockOnTheNode) {
  struct stat node {};
  node.st_dev = makedev(0, 5);
  node.st_ino = 123;
  const pid_t self = 900;
  struct Case {
    std::string locks;
    std::optional<pid_t> holder;
  };
  const Case cases[] = {
      {"1: FLOCK  ADVISORY  WRITE 1055 00:05:123 0 EOF\n", 1055},
      {"1: POSIX  ADVISORY  WRITE 700 00:1a:9 0 EOF\n"
       "2: FLOCK  ADVISORY  WRITE 1055 00:05:123 0 EOF\n",
       1055},
      // Our own lock, one on another node or file system, and a lock of
      // another kind hold the port for no other process.
      {"1: FLOCK  ADVISORY  WRITE 900 00:05:123 0 EOF\n", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1055 00:05:124 0 EOF\n", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1055 00:15:123 0 EOF\n", std::nullopt},
      {"1: POSIX  ADVISORY  WRITE 1055 00:05:123 0 EOF\n", std::nullopt},
      // Another process waiting for our lock holds nothing.
      {"1: FLOCK  ADVISORY  WRITE 900 00:05:123 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 1055 00:05:123 0 EOF\n",
       std::nullopt},
      {"1: OFDLCK ADVISORY  WRITE -1 00:05:123 0 EOF\n", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1055 00:05:123x 0 EOF\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::istringstream locks(c.locks);
    EXPECT_EQ(LockHolder(locks, node, self), c.holder) << c.locks;
  }
}

}  // namespace
