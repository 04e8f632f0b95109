// One copy of the program per user session: the claim, a later copy finding
// it held, and that copy's request to the holder.
#include "platform/session_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <string>

namespace {

using namespace std::chrono_literals;

// A key no other test, and no other program of the session, uses.
std::string PrivateKey() { return "Meridane.test." + std::to_string(std::random_device{}()); }

TEST(SessionClaim, OneCopyHoldsTheSessionAndLaterCopiesCanAskItToShow) {
  const std::string key = PrivateKey();
  std::atomic<int> requests = 0;
  std::promise<void> firstRequest;
  std::unique_ptr<SessionClaim> holder = ClaimSession(key, [&] {
    if (requests++ == 0) firstRequest.set_value();
  });
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(ClaimSession(key, [] {}), nullptr) << "a later copy finds the session held";

  EXPECT_TRUE(AskSessionHolderToShow(key));
  ASSERT_EQ(firstRequest.get_future().wait_for(10s), std::future_status::ready);
  holder.reset();
  EXPECT_EQ(requests, 1) << "finding the session held asks nothing of the holder";

  EXPECT_FALSE(AskSessionHolderToShow(key)) << "no copy holds it any more";
  EXPECT_NE(ClaimSession(key, [] {}), nullptr) << "released, the session can be claimed again";
}

TEST(SessionClaim, AnotherProgramsClaimIsNoHindrance) {
  const std::unique_ptr<SessionClaim> other = ClaimSession(PrivateKey(), [] {});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(ClaimSession(PrivateKey(), [] {}), nullptr);
}

}  // namespace
