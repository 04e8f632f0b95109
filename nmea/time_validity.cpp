#include "nmea/time_validity.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"
#include "nmea/time_decode.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace {

using std::chrono::sys_days;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field that is missing counts as empty, as does one of blanks only.
bool IsEmptyField(const std::optional<std::string_view>& field) {
  return !field || std::all_of(field->begin(), field->end(), IsBlank);
}

// The moment of a decoded clock value, judged; `dated` says whether its date
// came from the sentence, so that the floor applies.
TimeSentenceFault JudgeMoment(SYSTEMTIME clockValue, bool dated, sys_days floor) {
  if (!dated) {
    // Any valid day will do to judge a time of day.
    clockValue.wYear = 2000;
    clockValue.wMonth = 1;
    clockValue.wDay = 1;
  }
  if (clockValue.wSecond == 60) {
    SYSTEMTIME beforeIt = clockValue;
    beforeIt.wSecond = 59;
    if (IsValidSystemTime(beforeIt)) return TimeSentenceFault::kLeapSecond;
  }
  if (!IsValidSystemTime(clockValue)) return TimeSentenceFault::kNoSuchMoment;
  if (dated && ToClockMoment(clockValue) < floor) return TimeSentenceFault::kBeforeBuildDate;
  return TimeSentenceFault::kNone;
}

// Digits alone: no sign, no blank.
bool IsUnsignedNumber(std::string_view field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), IsDigit);
}

TimeSentenceFault JudgeRmc(const std::string& sentence, sys_days floor) {
  if (!SentenceField(sentence, kRmcFields)) return TimeSentenceFault::kCutShort;
  const std::optional<std::string_view> time = SentenceField(sentence, 1);
  const std::optional<std::string_view> status = SentenceField(sentence, 2);
  if (IsEmptyField(time) || !status || (*status != "A" && *status != "a")) return TimeSentenceFault::kNoFix;
  if (!NamedTimeOfDay(sentence)) return TimeSentenceFault::kNoSuchMoment;

  SYSTEMTIME clockValue{};
  DecodeRmc(sentence, clockValue);
  const int floorYear = static_cast<int>(std::chrono::year_month_day{floor}.year());
  const bool dated = DecodeRmcDate(sentence, floorYear, clockValue);
  // A date field that holds something other than six digits names no date.
  if (!dated && !IsEmptyField(SentenceField(sentence, 9))) return TimeSentenceFault::kNoSuchMoment;
  return JudgeMoment(clockValue, dated, floor);
}

TimeSentenceFault JudgeZda(const std::string& sentence, sys_days floor) {
  constexpr std::size_t kYearField = 4;
  if (!SentenceField(sentence, kZdaFields)) return TimeSentenceFault::kCutShort;
  for (std::size_t field = 1; field <= kYearField; ++field) {
    if (IsEmptyField(SentenceField(sentence, field))) return TimeSentenceFault::kNoFix;
  }
  if (!NamedTimeOfDay(sentence)) return TimeSentenceFault::kNoSuchMoment;
  // The clock holds years to 9999; the decoder would cut a longer one to 16
  // bits (67562 becomes 2026) and read a sign as a number's.
  for (std::size_t field = 2; field <= kYearField; ++field) {
    if (!IsUnsignedNumber(*SentenceField(sentence, field))) return TimeSentenceFault::kNoSuchMoment;
  }
  if (SentenceField(sentence, kYearField)->size() > 4) return TimeSentenceFault::kNoSuchMoment;

  SYSTEMTIME clockValue{};
  int zoneHours = 0;
  int zoneMinutes = 0;
  DecodeZda(sentence, clockValue, zoneHours, zoneMinutes);
  return JudgeMoment(clockValue, true, floor);
}

}  // namespace

TimeSentenceFault JudgeTimeSentence(const std::string& sentence, sys_days floor) {
  switch (LayoutOfSentenceType(sentence)) {
    case TimeSentenceLayout::kRmc: return JudgeRmc(sentence, floor);
    case TimeSentenceLayout::kZda: return JudgeZda(sentence, floor);
    case TimeSentenceLayout::kNone: break;
  }
  return TimeSentenceFault::kNone;
}

TimeSentenceFault StrongerFault(TimeSentenceFault a, TimeSentenceFault b) {
  const auto rank = [](TimeSentenceFault fault) {
    switch (fault) {
      case TimeSentenceFault::kNone: return 0;
      case TimeSentenceFault::kCutShort: return 1;
      case TimeSentenceFault::kNoFix: return 2;
      case TimeSentenceFault::kLeapSecond: return 3;
      case TimeSentenceFault::kNoSuchMoment: return 4;
      case TimeSentenceFault::kBeforeBuildDate: return 5;
    }
    return 0;
  };
  return rank(b) > rank(a) ? b : a;
}
