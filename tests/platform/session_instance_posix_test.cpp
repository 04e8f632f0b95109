// Linux's claim, a local socket in the runtime directory (the test main gives
// each test program one of its own): what a copy that died left there, and a
// session without a runtime directory.
#include "platform/session_instance.h"
#include "tests/support/scoped_environment.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(SessionClaimOnLinux, ASocketLeftByACopyThatDiedIsTakenOver) {
  const std::string key = "Meridane.test.dead-copy";
  const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + key + ".socket";
  // Bound and closed without listening: a file that refuses connections, as
  // a killed copy leaves it.
  const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(dead, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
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

}  // namespace
