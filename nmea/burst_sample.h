// The reference-clock sample that one dated burst gives: where the system
// clock stood, against the true time, when the burst's second began.
#pragma once

#include "platform/refclock_socket.h"
#include "platform/system_time_conversion.h"

#include <chrono>

// The receiver started the burst of a time sentence naming `named` (UTC)
// `receiverDelay` after that second began, and the burst's first byte came
// at `burstStart` on the steady clock; `steadyNow` and `systemNow` were read
// together. The sample is stamped with the system time at the burst's start,
// to the microsecond, and its offset is the true time then minus that stamp,
// so the two add up exactly to the true time.
RefclockSample SampleOfBurst(ClockMoment named, std::chrono::milliseconds receiverDelay,
                             std::chrono::steady_clock::time_point burstStart,
                             std::chrono::steady_clock::time_point steadyNow,
                             std::chrono::system_clock::time_point systemNow);
