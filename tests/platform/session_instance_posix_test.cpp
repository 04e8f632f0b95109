// Linux's claim, a local socket in the runtime directory (the test main gives
// each test program one of its own): what a copy that died left there, a
// session without a runtime directory, and listeners that are not the user's.
#include "platform/session_instance.h"
#include "tests/support/scoped_environment.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A socket bound at `path`, not yet listening.
int BoundSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string SocketPath(const std::string& directory, const std::string& key) {
  return directory + "/" + key + ".socket";
}

TEST(SessionClaimOnLinux, ASocketLeftByACopyThatDiedIsTakenOver) {
  const std::string key = "Meridane.test.dead-copy";
  const std::string path = SocketPath(std::getenv("XDG_RUNTIME_DIR"), key);
  // Bound and closed without listening: a file that refuses connections, as
  // a killed copy leaves it.
  const int dead = BoundSocket(path);
  ASSERT_GE(dead, 0) << path;
  close(dead);
  ASSERT_TRUE(std::filesystem::exists(path));

  std::unique_ptr<SessionClaim> claim = ClaimSession(key, [] {});
  EXPECT_NE(claim, nullptr);
  EXPECT_EQ(ClaimSession(key, [] {}), nullptr);
  claim.reset();
  EXPECT_FALSE(std::filesystem::exists(path)) << "the holder takes its socket with it";
}

TEST(SessionClaimOnLinux, WithoutARuntimeDirectoryEveryCopyRuns) {
  const auto runtimeDir = EnvironmentValue("XDG_RUNTIME_DIR");
  unsetenv("XDG_RUNTIME_DIR");
  const std::unique_ptr<SessionClaim> first = ClaimSession("Meridane.test.no-runtime", [] {});
  const std::unique_ptr<SessionClaim> second = ClaimSession("Meridane.test.no-runtime", [] {});
  const bool asked = AskSessionHolderToShow("Meridane.test.no-runtime");
  RestoreEnvironment("XDG_RUNTIME_DIR", runtimeDir);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_FALSE(asked);
}

// A shared folder (such as /tmp) where another account may have put a
// listener under the claim's name: no claim is made there.
TEST(SessionClaimOnLinux, ARuntimeDirectoryOthersMayWriteInIsNotUsed) {
  const std::filesystem::path shared = MakeTempDirectory("meridane-shared-runtime");
  std::filesystem::permissions(shared, std::filesystem::perms::all);
  const std::string key = "Meridane.test.shared";
  const int other = BoundSocket(SocketPath(shared, key));
  ASSERT_GE(other, 0);
  ASSERT_EQ(listen(other, 4), 0);

  const auto runtimeDir = EnvironmentValue("XDG_RUNTIME_DIR");
  setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
  const std::unique_ptr<SessionClaim> claim = ClaimSession(key, [] {});
  const bool asked = AskSessionHolderToShow(key);
  RestoreEnvironment("XDG_RUNTIME_DIR", runtimeDir);
  close(other);
  std::filesystem::remove_all(shared);
  EXPECT_NE(claim, nullptr) << "the listener in a folder others may write in ended the start";
  EXPECT_FALSE(asked) << "the show request went to a listener in a folder others may write in";
}

// Root may put a socket into any user's folder; one that another account
// listens on is no copy of this user's. (Listening as another account needs
// root's right to change accounts.)
TEST(SessionClaimOnLinux, AnotherAccountsListenerIsNoHolder) {
  if (geteuid() != 0) GTEST_SKIP() << "listening as another account needs root";
  const std::string key = "Meridane.test.other-account";
  const std::string path = SocketPath(std::getenv("XDG_RUNTIME_DIR"), key);
  const int bound = BoundSocket(path);
  ASSERT_GE(bound, 0) << path;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A socket's peer is whoever called listen() on it.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0 || listen(bound, 4) != 0) _exit(1);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  close(bound);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);

  const bool asked = AskSessionHolderToShow(key);
  std::unique_ptr<SessionClaim> claim = ClaimSession(key, [] {});
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(asked) << "the show request went to another account's listener";
  EXPECT_NE(claim, nullptr) << "another account's listener ended the start";
  EXPECT_EQ(ClaimSession(key, [] {}), nullptr) << "the claim made in its place holds";
}

}  // namespace
