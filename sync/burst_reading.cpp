/*
 * Tests the found sentence in a fixed order: checksum, then timing basis, then decoded time. The
 * first test to fail names its reason and returns with no sample, so a sentence with several
 * faults reports only the earliest. One that passes them becomes a sample, with a note of whether
 * its burst's time sentences disagreed.
 */
#include "sync/burst_reading.h"

#include "nmea/burst_sample.h"
#include "nmea/sentence_utc.h"
#include "nmea/receiver_delay.h"
#include "nmea/sentence.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"
#include "serial/serial_link.h"

#include <chrono>

BurstReading ReadFoundBurst(int receiverDelaySetting, bool ignoreChecksumErrors) {
  BurstReading reading;
  const std::string& sentence = GetFoundSentence();
  if (IsChecksumValid(sentence) == 0 && !ignoreChecksumErrors) {
    reading.whyNone = NoSampleReason::kChecksumError;
    return reading;
  }
  const std::optional<SentenceTiming>& timing = GetFoundSentenceTiming();
  if (!timing || timing->basis != TimingBasis::BurstStart) {
    reading.whyNone = NoSampleReason::kNotDatedFromBurst;
    return reading;
  }
  SYSTEMTIME pcUtc;
  GetSystemTime(&pcUtc);
  const SentenceUtc named = DecodeSentenceUtc(sentence, pcUtc);
  // The link finds only sentences of the wanted kind with a true time.
  if (named.layout == TimeSentenceLayout::kNone || !IsValidSystemTime(named.utc)) {
    reading.whyNone = NoSampleReason::kNoSuchMoment;
    return reading;
  }
  // Read back to back, so that the pair stands for one moment; time spent between the two readings
  // would go into the sample as an error.
  const auto steadyNow = std::chrono::steady_clock::now();
  const auto systemNow = std::chrono::system_clock::now();
  reading.sample = SampleOfBurst(ToClockMoment(named.utc), AppliedReceiverDelay(receiverDelaySetting),
                                 timing->secondBegan, steadyNow, systemNow);
  reading.timeSentencesDisagree = timing->timeSentencesDisagree;
  return reading;
}
