// What the serial link's last synchronisation read gives a time service: the
// sample of the found sentence's burst for chrony, or why it gives none.
// The clock is never set here.
#pragma once

#include "platform/refclock_socket.h"

#include <optional>

enum class NoSampleReason {
  kNone,               // there is a sample
  kChecksumError,      // the sentence's checksum is wrong, and errors are not ignored
  kNotDatedFromBurst,  // no pause before the burst showed where it began
  kNoSuchMoment,       // the sentence names no time the clock could hold
};

struct BurstReading {
  std::optional<RefclockSample> sample;
  NoSampleReason whyNone = NoSampleReason::kNone;
  // The burst's time sentences name different seconds; the found sentence's
  // was used, as a synchronisation uses it.
  bool timeSentencesDisagree = false;
};

// After WM_PORT_SYNC_FOUND: the found sentence's time, dated from the start
// of its burst with `receiverDelaySetting` (ms, as AppliedReceiverDelay takes
// it) added, exactly as a synchronisation sets the clock. None for a wrong
// checksum unless `ignoreChecksumErrors`, and none for a sentence that could
// not be dated from its burst's start: timed from its own end, it would be
// late by up to the burst's length.
BurstReading ReadFoundBurst(int receiverDelaySetting, bool ignoreChecksumErrors);
