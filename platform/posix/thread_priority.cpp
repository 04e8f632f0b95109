#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The highest SCHED_FIFO priority this process may set: the maximum with the
// right to, else the soft RLIMIT_RTPRIO (0 means none).
bool TryRealTime() {
  const int highest = sched_get_priority_max(SCHED_FIFO);
  sched_param param{};
  param.sched_priority = highest;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0) return false;
  param.sched_priority = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(highest)));
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

// A nice value below the thread's own, as far as RLIMIT_NICE lets an
// unprivileged process go (its soft limit is 20 - the lowest nice allowed).
bool TryLowerNice() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) != 0) return false;
  const int lowestAllowed = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  const int current = getpriority(PRIO_PROCESS, thread);
  if (lowestAllowed >= current) return false;
  return setpriority(PRIO_PROCESS, thread, lowestAllowed) == 0;
}

}  // namespace

ThreadPriority RaiseThreadPriority() {
  if (TryRealTime()) return ThreadPriority::kRealTime;
  if (TryLowerNice()) return ThreadPriority::kRaised;
  return ThreadPriority::kNormal;
}
