// The reader thread's priority on this system, with and without the right to
// real-time scheduling. Each case runs in a child that first gives up every
// capability, so that only its resource limits grant anything, as for a user
// without root; the case with the right is tried only where the tests hold
// it (as root), and the limits only where they may be raised.
#include "platform/thread_priority.h"

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int kCannotGiveUpRights = 8;
constexpr int kCannotGrantLimits = 7;
constexpr int kHasNoRightToRealTime = 6;

struct Child {
  bool keepsRights;  // else it gives up every capability
  rlim_t rtPriority;
  rlim_t nice;
};

// What the child's thread got, and whether its scheduling says the same:
// 0 normal, 1 raised, 2 real time at `wantedPriority`, 9 a mismatch.
int ChildOutcome(const Child& child, int wantedPriority) {
  const rlimit rt{child.rtPriority, child.rtPriority};
  const rlimit nice{child.nice, child.nice};
  // The limits first: raising them takes a right (CAP_SYS_RESOURCE) that a
  // container may not give.
  if (setrlimit(RLIMIT_RTPRIO, &rt) != 0 || setrlimit(RLIMIT_NICE, &nice) != 0) return kCannotGrantLimits;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, held) != 0) return kCannotGiveUpRights;
  if (child.keepsRights && (held[CAP_TO_INDEX(CAP_SYS_NICE)].effective & CAP_TO_MASK(CAP_SYS_NICE)) == 0) {
    return kHasNoRightToRealTime;
  }
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  if (!child.keepsRights && syscall(SYS_capset, &header, none) != 0) return kCannotGiveUpRights;
  const ThreadPriority got = RaiseThreadPriority();
  int policy = 0;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  switch (got) {
    case ThreadPriority::kRealTime: return policy == SCHED_FIFO && param.sched_priority == wantedPriority ? 2 : 9;
    case ThreadPriority::kRaised: return policy == SCHED_OTHER && getpriority(PRIO_PROCESS, 0) < 0 ? 1 : 9;
    case ThreadPriority::kNormal: return policy == SCHED_OTHER && getpriority(PRIO_PROCESS, 0) == 0 ? 0 : 9;
  }
  return 9;
}

std::optional<int> InChild(const Child& child, int wantedPriority) {
  const pid_t pid = fork();
  if (pid == 0) _exit(ChildOutcome(child, wantedPriority));
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

TEST(RaiseThreadPriority, TakesTheHighestTheProcessMayAndFallsBackQuietly) {
  const int highest = sched_get_priority_max(SCHED_FIFO);
  const struct {
    const char* what;
    Child child;
    int wantedPriority;
    int expected;
  } cases[] = {
      {"with the right to real time, the highest real-time priority", {true, 0, 0}, highest, 2},
      {"real time up to the limit the user is granted", {false, 10, 0}, 10, 2},
      {"no real time, but a lower nice value", {false, 0, 25}, 0, 1},
      {"neither: the thread stays as it is", {false, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<int> outcome = InChild(c.child, c.wantedPriority);
    ASSERT_TRUE(outcome) << c.what;
    ASSERT_NE(*outcome, kCannotGiveUpRights) << c.what << ": the child could not give up its rights";
    if (*outcome == kCannotGrantLimits) {
      std::printf("not tried here, the limits cannot be raised: %s\n", c.what);
      continue;
    }
    if (*outcome == kHasNoRightToRealTime) {
      std::printf("not tried here, the tests run without the right to real time: %s\n", c.what);
      continue;
    }
    EXPECT_EQ(*outcome, c.expected) << c.what;
  }
}

}  // namespace
