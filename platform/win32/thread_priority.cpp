#include "platform/thread_priority.h"

#include <windows.h>

// Any process may raise its own threads to time critical within its priority
// class, so the fallbacks are never needed here.
ThreadPriority RaiseThreadPriority() {
  if (SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL)) return ThreadPriority::kRealTime;
  if (SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST)) return ThreadPriority::kRaised;
  return ThreadPriority::kNormal;
}
