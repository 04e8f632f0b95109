// What listening to a port at one line setting heard, for the search that
// finds a receiver's port and speed: whether NMEA came, from which talkers
// and with which time sentences, and whether the bytes came faster than the
// line's setting could have carried them.
//
// At a wrong speed a UART delivers garbage, in which a sentence with a right
// checksum does not occur by chance. A pseudo-terminal or a receiver on USB
// that ignores the speed delivers clean sentences at any setting; there the
// pace tells: bytes cannot come faster than the sender's line carries them,
// so a stream that came faster than the setting allows was sent faster.
//
// Pure: no clock is read here.
#pragma once

#include "nmea/burst_timing.h"

#include <chrono>
#include <set>
#include <string>

struct HeardTraffic {
  // Whole sentences, from '$' to their line's end, of printable text with a
  // '*' and two hexadecimal digits at the end.
  int sentences = 0;       // with a right checksum
  int checksumErrors = 0;  // with a wrong one
  // The talkers of the sentences with a right checksum ("GP", "GN"); makers'
  // own sentences ($PUBX, $PSRF) have none.
  std::set<std::string> talkers;
  // Their kinds that carry the time of day and the date, RMC and ZDA of any
  // talker, such as "$GNRMC".
  std::set<std::string> timeSentences;
  // A run of the bytes between two silences (kInterBurstSilence) came in
  // less than three quarters of the time the line needs for it; only runs
  // that take the line at least kPaceSpan are judged, since a piece's
  // arrival may be late by a few milliseconds.
  bool fasterThanLine = false;

  // At least one sentence with a right checksum, and no more with a wrong
  // one.
  bool IsNmea() const { return sentences > 0 && sentences >= checksumErrors; }
};

constexpr std::chrono::milliseconds kPaceSpan{20};

// `byteTime` is the line's time for one byte at the setting listened at
// (ByteTime of burst_timing.h).
HeardTraffic JudgeHeardTraffic(const ReceivedStream& stream, std::chrono::nanoseconds byteTime);
