// The clock setter: turns the sentence the last synchronisation read found
// into the system's clock (and, for ZDA, its zone), and keeps the local clock
// readings taken just before and just after the change.
#pragma once

#include "sync/sync_result.h"

#include <string>

class CTimeSync {
 public:
  // Sets the clock from the serial link's found sentence and returns a
  // SYNC_ result. A wrong checksum stops everything unless
  // `ignoreChecksumError`. A ZDA sentence in mode ZDA_PLAIN or
  // ZDA_MINUS_DST_HOUR first makes its zone fields the zone's Bias (hours * 60
  // + minutes) and sets DaylightBias to 0 or -60. An RMC time takes the
  // sentence's own date, or, when it has none, the date nearest the PC's clock
  // (ChooseRmcDate). The serial link only finds sentences with a true time
  // (time_validity.h), so what is decoded here is what is set. The decoded
  // time is set with the found sentence's age (GetFoundSentenceAge) and
  // `receiverDelay` (the receiver's output delay, in ms) added; a delay of
  // kMaxReceiverDelay ms or more either way counts as 0. The texts are
  // replaced once the checksum test is passed, also when the clock refuses
  // the new time.
  int Synchronize(int mode, bool ignoreChecksumError, int receiverDelay);

  // "hh:mm:ss mmm" local readings of the latest Synchronize that passed the
  // checksum test: before the zone and clock changed, and after; empty until then.
  const std::string& GetTimeBefore() const { return m_sTimeBefore; }
  const std::string& GetTimeAfter() const { return m_sTimeAfter; }
  // Empty when the latest Synchronize timed its sentence from the start of
  // its burst with every time sentence of the burst agreeing; else one of
  // the notes below.
  const std::string& GetTimingNote() const { return m_sTimingNote; }

 private:
  std::string m_sTimeBefore;
  std::string m_sTimeAfter;
  std::string m_sTimingNote;
};

constexpr int kMaxReceiverDelay = 1000;
constexpr const char* kTimedFromSentenceEndNote =
    "No pause before the receiver's burst was seen, so the time was taken from the end of the sentence and "
    "the clock may be set late by up to the burst's length.";
constexpr const char* kTimeSentencesDisagreeNote =
    "The receiver's time sentences disagree on the second; the chosen sentence's time was used.";
