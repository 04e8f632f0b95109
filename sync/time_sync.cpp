#include "sync/time_sync.h"

#include "nmea/sentence_utc.h"
#include "nmea/receiver_delay.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

std::string FormatReading(const SYSTEMTIME& reading) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d %03d", reading.wHour, reading.wMinute, reading.wSecond,
                reading.wMilliseconds);
  return text;
}

// Absurd zone fields give a bias the zone setter refuses, rather than one
// wrapped round into range.
std::int32_t ZoneBias(int zoneHours, int zoneMinutes) {
  const std::int64_t bias = std::int64_t{zoneHours} * 60 + zoneMinutes;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(bias, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void ApplyZdaZone(int mode, int zoneHours, int zoneMinutes) {
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  zone.DaylightBias = mode == ZDA_PLAIN ? 0 : -60;
  zone.Bias = ZoneBias(zoneHours, zoneMinutes);
  SetTimeZoneInformation(&zone);
}

// The sentence's time held when its epoch began; the receiver started its
// burst the receiver delay after that, and the reads that brought the
// sentence may have ended seconds later: what is set is the time it is now.
// A reading the clock would refuse is left for it to refuse.
void AddTimeSinceEpoch(SYSTEMTIME& clockValue, const SentenceTiming& timing, int receiverDelay) {
  if (!IsValidSystemTime(clockValue)) return;
  // To the nearest millisecond: cut off, every setting would be half a
  // millisecond late on average.
  const auto sinceEpoch =
      std::chrono::round<std::chrono::milliseconds>(std::chrono::steady_clock::now() - timing.secondBegan);
  clockValue = ToSystemTime(ToClockMoment(clockValue) + sinceEpoch + AppliedReceiverDelay(receiverDelay));
}

// How late a clock set at `timing` may be: when it was timed from its end,
// from a burst whose first bytes may have come before its dated start, or
// from a burst start that a relay's whole lines date only as closely as the
// receiver's port hands its bytes over; rounded up to a millisecond.
std::optional<std::chrono::milliseconds> MayBeLateBy(const SentenceTiming& timing) {
  const std::chrono::nanoseconds lateBy = timing.mayBeLateBy + timing.relayHeldBackUpTo;
  if (lateBy <= std::chrono::nanoseconds::zero()) return std::nullopt;
  return std::chrono::ceil<std::chrono::milliseconds>(lateBy);
}

std::string TimingNote(const SentenceTiming& timing, const std::optional<std::chrono::milliseconds>& mayBeLateBy) {
  if (mayBeLateBy) {
    const char* note = timing.basis == TimingBasis::SentenceEnd ? kTimedFromSentenceEndNote
                       : timing.mayBeLateBy > std::chrono::nanoseconds::zero() ? kDoubtfulBurstStartNote
                                                                               : kRelayHeldBackNote;
    return note + std::to_string(mayBeLateBy->count()) + " ms.";
  }
  if (timing.timeSentencesDisagree) return kTimeSentencesDisagreeNote;
  return {};
}

}  // namespace

int CTimeSync::Synchronize(const FoundBurst& found, int mode, bool ignoreChecksumError, int receiverDelay) {
  m_clockStep.reset();
  m_mayBeLateBy.reset();
  int result = SYNC_OK;
  const std::string& sentence = found.sentence;
  if (!found.checksumValid) {
    if (!ignoreChecksumError) return SYNC_CHECKSUM_ERROR;
    result = SYNC_OK_CHECKSUM_IGNORED;
  }

  SYSTEMTIME pcUtc;
  GetSystemTime(&pcUtc);
  const SentenceUtc named = DecodeSentenceUtc(sentence, pcUtc);
  SYSTEMTIME clockValue = named.utc;
  const bool isZda = named.layout == TimeSentenceLayout::kZda;
  const bool isRmc = named.layout == TimeSentenceLayout::kRmc;
  // Any other kind decodes nothing, and the clock is set to its own reading.

  // The before reading shows the old clock in the old zone.
  SYSTEMTIME before;
  GetLocalTime(&before);
  if (isZda || isRmc) AddTimeSinceEpoch(clockValue, found.timing, receiverDelay);
  const std::optional<std::chrono::milliseconds> mayBeLateBy =
      isZda || isRmc ? MayBeLateBy(found.timing) : std::nullopt;
  m_sTimingNote = isZda || isRmc ? TimingNote(found.timing, mayBeLateBy) : std::string();
  SYSTEMTIME current;
  GetSystemTime(&current);
  if ((isZda || isRmc) && IsValidSystemTime(clockValue)) {
    m_clockStep = ToClockMoment(clockValue) - ToClockMoment(current);
  }
  // The zone changes only with the clock: a refused clock leaves it too.
  if (SetSystemTime(&clockValue) == 0) {
    result = SYNC_SET_TIME_ERROR;
  } else {
    m_mayBeLateBy = mayBeLateBy;
    if (isZda && (mode == ZDA_PLAIN || mode == ZDA_MINUS_DST_HOUR)) {
      ApplyZdaZone(mode, named.zoneHours, named.zoneMinutes);
    }
  }
  SYSTEMTIME after;
  GetLocalTime(&after);
  m_sTimeBefore = FormatReading(before);
  m_sTimeAfter = FormatReading(after);
  return result;
}
