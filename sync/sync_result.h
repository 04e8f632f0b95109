// What a synchronisation came to, and how a ZDA sentence's zone fields are
// used.
#pragma once

// The result of CTimeSync::Synchronize.
constexpr int SYNC_OK = 0;                   // checksum valid, clock set
constexpr int SYNC_CHECKSUM_ERROR = 1;       // checksum wrong and not ignored: nothing changed
constexpr int SYNC_OK_CHECKSUM_IGNORED = 2;  // checksum wrong, ignored by the settings, clock set
constexpr int SYNC_SET_TIME_ERROR = 3;       // the system refused to set the clock

// The ZDA mode: what a ZDA sentence's zone fields do to the system's zone.
// Any other value acts as ZDA_PC_ZONE.
constexpr int ZDA_PLAIN = 0;           // Bias from the sentence, DaylightBias 0
constexpr int ZDA_MINUS_DST_HOUR = 1;  // Bias from the sentence, DaylightBias -60
constexpr int ZDA_PC_ZONE = 2;         // the zone stays as it is
