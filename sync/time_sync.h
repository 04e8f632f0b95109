// The clock setter: turns the sentence the last synchronisation read found
// into the system's clock (and, for ZDA, its zone), and keeps the local clock
// readings taken just before and just after the change.
#pragma once

#include "nmea/found_burst.h"
#include "sync/sync_result.h"

#include <chrono>
#include <optional>
#include <string>

class CTimeSync {
 public:
  // Sets the clock from `found`, what a synchronisation read handed up, and
  // returns a SYNC_ result. A wrong checksum stops everything unless
  // `ignoreChecksumError`. After the clock has taken its new time, a ZDA
  // sentence in mode ZDA_PLAIN or ZDA_MINUS_DST_HOUR makes its zone fields
  // the zone's Bias (hours * 60 + minutes) and sets DaylightBias to 0 or -60;
  // a clock that refuses the time leaves the zone as it was. An RMC time takes the
  // sentence's own date, or, when it has none, the date nearest the PC's clock
  // (ChooseRmcDate). The serial link only finds sentences with a true time
  // (time_validity.h), so what is decoded here is what is set. The decoded
  // time is set with the time since its epoch began (the found timing's
  // secondBegan, measured at the call) and `receiverDelay` (the receiver's
  // output delay, in ms) added as AppliedReceiverDelay takes it
  // (receiver_delay.h). The texts are replaced once the checksum test is
  // passed, also when the clock refuses the new time.
  int Synchronize(const FoundBurst& found, int mode, bool ignoreChecksumError, int receiverDelay);

  // "hh:mm:ss mmm" local readings of the latest Synchronize that passed the
  // checksum test: before the zone and clock changed, and after; empty until then.
  const std::string& GetTimeBefore() const { return m_sTimeBefore; }
  const std::string& GetTimeAfter() const { return m_sTimeAfter; }
  // Empty when the latest Synchronize timed its sentence from the start of
  // its burst with every time sentence of the burst agreeing; else one of
  // the notes below.
  const std::string& GetTimingNote() const { return m_sTimingNote; }
  // How far the latest Synchronize moved the clock, or would have had the
  // clock taken the new time: the value set minus the clock's reading just
  // before. None when the latest Synchronize decoded no time.
  std::optional<std::chrono::milliseconds> GetClockStep() const { return m_clockStep; }
  // How late the clock may be after the latest Synchronize set it from a
  // sentence timed from its end, from a burst whose start the bytes leave in
  // doubt, or from whole lines of a relay whose receiver's port holds bytes
  // back (sentence_timing.h); none when it was dated from its burst's start
  // as closely as the bytes allow, or the clock was not set.
  const std::optional<std::chrono::milliseconds>& GetMayBeLateBy() const { return m_mayBeLateBy; }

 private:
  std::string m_sTimeBefore;
  std::string m_sTimeAfter;
  std::string m_sTimingNote;
  std::optional<std::chrono::milliseconds> m_clockStep;
  std::optional<std::chrono::milliseconds> m_mayBeLateBy;
};

// Followed by the milliseconds and " ms.".
constexpr const char* kTimedFromSentenceEndNote =
    "No pause before the receiver's burst was seen within the listening time (or the line's speed is not "
    "known), so the time was taken from the end of the sentence and the clock may be set late by up to ";
// Followed by the milliseconds and " ms.".
constexpr const char* kDoubtfulBurstStartNote =
    "Bytes that name no time came shortly before the receiver's burst (a binary frame, or sentences without "
    "a time), so the burst may have begun with them, and the clock may be set late by up to ";
// Followed by the milliseconds and " ms.".
constexpr const char* kRelayHeldBackNote =
    "gpsd passes on the receiver's sentences as whole lines, and the receiver's port holds its bytes back "
    "(a USB adapter's latency timer; 1 ms avoids it, or read the port itself), so the clock may be set late "
    "by up to ";
constexpr const char* kTimeSentencesDisagreeNote =
    "The receiver's time sentences disagree on the second; the chosen sentence's time was used.";
