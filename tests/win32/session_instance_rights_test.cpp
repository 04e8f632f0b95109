// One copy per session whatever the copies' rights: a copy started from the
// Start menu runs unelevated beside the logon task's elevated one. Its token
// is the same user's with the administrators' group for denying only; a
// thread of this test impersonates such a token.
#include "platform/session_instance.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string PrivateKey() { return "Meridane.test.rights." + std::to_string(std::random_device{}()); }

// This process's token with the administrators' group for denying only, or
// none where it cannot be made.
HANDLE UnelevatedToken() {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_IMPERSONATE, &own)) return nullptr;
  PSID administrators = nullptr;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                           &administrators);
  SID_AND_ATTRIBUTES denyOnly{administrators, 0};
  HANDLE restricted = nullptr;
  if (!CreateRestrictedToken(own, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted)) restricted = nullptr;
  FreeSid(administrators);
  CloseHandle(own);
  return restricted;
}

// Runs `work` on a thread that impersonates `token`; false when it could not.
bool RunAs(HANDLE token, const std::function<void()>& work) {
  bool impersonated = false;
  std::thread thread([&] {
    impersonated = ImpersonateLoggedOnUser(token) != FALSE;
    if (!impersonated) return;
    work();
    RevertToSelf();
  });
  thread.join();
  return impersonated;
}

TEST(SessionClaimRights, AnUnelevatedCopyFindsTheElevatedCopysClaimAndAsksItToShow) {
  const HANDLE token = UnelevatedToken();
  ASSERT_NE(token, nullptr) << GetLastError();
  const std::string key = PrivateKey();
  std::promise<void> asked;
  const std::unique_ptr<SessionClaim> holder = ClaimSession(key, [&] { asked.set_value(); });
  ASSERT_NE(holder, nullptr);

  bool claimed = true;
  bool sent = false;
  ASSERT_TRUE(RunAs(token, [&] {
    claimed = ClaimSession(key, [] {}) != nullptr;
    sent = AskSessionHolderToShow(key);
  }));
  CloseHandle(token);
  EXPECT_FALSE(claimed) << "an unelevated copy ran beside the elevated one";
  EXPECT_TRUE(sent) << "the unelevated copy could not ask the elevated one to show itself";
  EXPECT_EQ(asked.get_future().wait_for(10s), std::future_status::ready);
}

TEST(SessionClaimRights, AClaimThatMayNotBeOpenedCountsAsHeld) {
  const std::string key = PrivateKey();
  // No rights for anyone: what a copy of another account, or one made with
  // stricter rights, looks like to this one.
  PSECURITY_DESCRIPTOR none = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:", SDDL_REVISION_1, &none, nullptr));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, none, FALSE};
  const HANDLE other = CreateMutexA(&attributes, FALSE, ("Local\\" + key + ".instance").c_str());
  LocalFree(none);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ClaimSession(key, [] {}), nullptr);
  CloseHandle(other);
}

}  // namespace
