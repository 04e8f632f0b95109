// Whether a thread of this process sleeps in the kernel, such as a read
// waiting in poll. A test that wakes a read waits for this first, so that the
// wake cannot come before the read and fail it by another path. Linux only.
#pragma once

#include <chrono>

// The calling thread's id as the kernel knows it.
int KernelThreadId();

// True once thread `threadId` of this process is asleep, within the timeout.
bool WaitUntilAsleep(int threadId, std::chrono::milliseconds timeout);
