// What a synchronisation read's found burst gives a time service: its
// sample for chrony, or why it gives none. The clock is never set here.
#pragma once

#include "nmea/found_burst.h"
#include "platform/refclock_socket.h"

#include <optional>

enum class NoSampleReason {
  kNone,               // there is a sample
  kChecksumError,      // the sentence's checksum is wrong, and errors are not ignored
  kNotDatedFromBurst,  // no pause before the burst showed where it began, or bytes before it leave it in doubt
  kNoSuchMoment,       // the sentence names no time the clock could hold
};

struct BurstReading {
  std::optional<RefclockSample> sample;
  NoSampleReason whyNone = NoSampleReason::kNone;
  // The burst's time sentences name different seconds; the found sentence's
  // was used, as a synchronisation uses it.
  bool timeSentencesDisagree = false;
};

// The time `found` names, dated from the start of its burst with
// `receiverDelaySetting` (ms, as AppliedReceiverDelay takes it) added,
// exactly as a synchronisation sets the clock. None for a wrong checksum
// unless `ignoreChecksumErrors`, and none for a sentence that could not be
// dated from its burst's start, or whose burst may have begun earlier than
// dated: it would be late by up to the burst's length.
BurstReading ReadFoundBurst(const FoundBurst& found, int receiverDelaySetting, bool ignoreChecksumErrors);
