/*
 * Turns a found burst into a clock sample, or into the reason why there is none. The checks run in
 * a fixed order and the first to fail names the reason, so a bad checksum hides a doubtful date.
 */
#include "sync/burst_reading.h"

#include "nmea/burst_sample.h"
#include "nmea/sentence_utc.h"
#include "nmea/receiver_delay.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"

#include <chrono>

BurstReading ReadFoundBurst(const FoundBurst& found, int receiverDelaySetting, bool ignoreChecksumErrors) {
  BurstReading reading;
  if (!found.checksumValid && !ignoreChecksumErrors) {
    reading.whyNone = NoSampleReason::kChecksumError;
    return reading;
  }
  const SentenceTiming& timing = found.timing;
  // Both are needed: a burst dated from its start is still refused when mayBeLateBy is above zero.
  if (timing.basis != TimingBasis::BurstStart || timing.mayBeLateBy > std::chrono::nanoseconds::zero()) {
    reading.whyNone = NoSampleReason::kNotDatedFromBurst;
    return reading;
  }
  SYSTEMTIME pcUtc;
  GetSystemTime(&pcUtc);
  const SentenceUtc named = DecodeSentenceUtc(found.sentence, pcUtc);
  // The link finds only sentences of the wanted kind with a true time.
  if (named.layout == TimeSentenceLayout::kNone || !IsValidSystemTime(named.utc)) {
    reading.whyNone = NoSampleReason::kNoSuchMoment;
    return reading;
  }
  // Read back to back, since the pair stands for one moment on both clocks.
  const auto steadyNow = std::chrono::steady_clock::now();
  const auto systemNow = std::chrono::system_clock::now();
  reading.sample = SampleOfBurst(ToClockMoment(named.utc), AppliedReceiverDelay(receiverDelaySetting),
                                 timing.secondBegan, steadyNow, systemNow);
  reading.timeSentencesDisagree = timing.timeSentencesDisagree;
  return reading;
}
