// What a synchronisation read that found no sentence to set the clock from
// saw of the receiver: the grounds on which the user is told why
// (report/result_texts.h).
#pragma once

#include "nmea/time_validity.h"

#include <string>

struct SyncFailure {
  // The wanted kind, such as "$GPRMC", and the port as the user named it.
  std::string kind;
  std::string port;
  // Every byte the read received, in all its reads: 0 from a silent port.
  long long bytes = 0;
  // The strongest reason (StrongerFault) for which sentences of the kind
  // were passed over, and how many were; kNone and 0 when none came.
  TimeSentenceFault strongest = TimeSentenceFault::kNone;
  int passedOver = 0;
  // Another talker's kind of the same sentence that came (TwinKindIn), such
  // as "$GNRMC"; empty when none did.
  std::string twinKind;
  // A read failed: the receiver was unplugged, or its port went away.
  bool portFailed = false;
  // The read spent all its attempts (SYNC_ATTEMPTS); false for one that was
  // stopped before.
  bool attemptsUsedUp = false;
};
