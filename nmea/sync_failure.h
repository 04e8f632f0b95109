// What a synchronisation read that found no sentence to set the clock from
// saw of the receiver: the grounds on which the user is told why
// (report/result_texts.h).
#pragma once

#include "nmea/time_validity.h"

#include <chrono>
#include <optional>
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
  // Sentences of the kind with a true time found so far, dated or not.
  int trueTimes = 0;
  // Another talker's kind of the same sentence that came (such as "$GNRMC"
  // or "$INRMC" for "$GPRMC"): the first with a true time, or else the first
  // of any; empty when none did.
  std::string twinKind;
  bool twinHasTrueTime = false;
  // Sentences of the kind that held a true time but named another time than
  // the rest of their burst, how many, and the first such: the time it named
  // and its burst's own, as times of day.
  int notBurstsOwn = 0;
  std::chrono::milliseconds namedNotOwn{0};
  std::chrono::milliseconds burstsOwn{0};
  // Sentences of the kind with a true time whose bytes had waited in a
  // buffer before they came (burst_timing.h), so that when they were sent is
  // not known.
  int waited = 0;
  // For a feed: sentences of the kind with a true time whose burst's start
  // the bytes did not show, or left in doubt.
  int notDatedFromStart = 0;
  // A read failed: the receiver was unplugged, or its port went away.
  bool portFailed = false;
  // How many reads the run made, and whether it spent all it may
  // (SYNC_ATTEMPTS); a run stopped earlier, by its caller or by a receiver
  // that fell quiet, made fewer.
  int reads = 0;
  bool attemptsUsedUp = false;
};
