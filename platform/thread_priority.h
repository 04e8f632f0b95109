// Scheduling priority for a thread that stamps when bytes arrive: the later
// it wakes after a byte comes, the later its stamp, so it asks for the most
// the process may have.
#pragma once

enum class ThreadPriority {
  kRealTime,  // a real-time class: on Linux SCHED_FIFO, on Windows time critical
  kRaised,    // above normal, where real time is not allowed
  kNormal,    // unchanged: the process may not raise it
};

// Raises the calling thread to the highest priority the process may take:
// real time where the right is there (on Linux CAP_SYS_NICE, root, or an
// RLIMIT_RTPRIO above 0, at the highest priority that allows), else the
// highest nice value RLIMIT_NICE allows; quietly keeps the thread as it is
// when neither is allowed. Returns what the thread got.
ThreadPriority RaiseThreadPriority();
