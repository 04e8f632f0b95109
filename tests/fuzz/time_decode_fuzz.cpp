// The time sentence decoders and the choice of an RMC's date. The first byte
// picks the test:
//   0  any text through DecodeZda, DecodeRmc, DecodeRmcDate and the judge:
//      nothing but what the decoders promise (an RMC date is two digits a
//      field and a year in the century nearest the build);
//   1  a well-formed ZDA built from valid fields decodes to exactly them and
//      is judged a true time;
//   2  a well-formed RMC likewise, with its own date;
//   3  an RMC without a date takes, of the PC's day and the days around it,
//      the one that puts its time nearest the PC's clock.
#include "nmea/build_date.h"
#include "nmea/time_decode.h"
#include "nmea/time_validity.h"
#include "platform/system_time_conversion.h"
#include "platform/system_time_validation.h"
#include "tests/fuzz/fuzz_checks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;

const int kBuildYear = static_cast<int>(year_month_day{kBuildDate}.year());

// The sentence as the link cuts it: '$', the fields, '*' and the checksum.
std::string Framed(const std::string& body) {
  unsigned checksum = 0;
  for (const char c : body) checksum ^= static_cast<unsigned char>(c);
  char tail[4];
  std::snprintf(tail, sizeof tail, "*%02X", checksum);
  return "$" + body + tail;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

struct TimeOfDay {
  int hour, minute, second, centiseconds;
  std::string Field() const {
    return TwoDigits(hour) + TwoDigits(minute) + TwoDigits(second) + "." + TwoDigits(centiseconds);
  }
};

TimeOfDay ConsumeTimeOfDay(FuzzedDataProvider& data) {
  return {data.ConsumeIntegralInRange(0, 23), data.ConsumeIntegralInRange(0, 59), data.ConsumeIntegralInRange(0, 59),
          data.ConsumeIntegralInRange(0, 99)};
}

void CheckTimeOfDay(const SYSTEMTIME& decoded, const TimeOfDay& sent) {
  FUZZ_CHECK(decoded.wHour == sent.hour && decoded.wMinute == sent.minute && decoded.wSecond == sent.second);
  FUZZ_CHECK(decoded.wMilliseconds == sent.centiseconds * 10);
}

void AnyText(const std::string& text) {
  SYSTEMTIME zda{};
  int zoneHours = 99;
  int zoneMinutes = 99;
  DecodeZda(text, zda, zoneHours, zoneMinutes);
  SYSTEMTIME rmc{};
  DecodeRmc(text, rmc);
  SYSTEMTIME dated{};
  if (DecodeRmcDate(text, kBuildYear, dated)) {
    FUZZ_CHECK(dated.wMonth <= 99 && dated.wDay <= 99);
    FUZZ_CHECK(dated.wYear >= kBuildYear - 50 && dated.wYear <= kBuildYear + 50);
  }
  JudgeTimeSentence(text, kBuildDate);
}

void WellFormedZda(FuzzedDataProvider& data) {
  const TimeOfDay time = ConsumeTimeOfDay(data);
  const int year = data.ConsumeIntegralInRange(kBuildYear + 1, 2200);
  const int month = data.ConsumeIntegralInRange(1, 12);
  const int day = data.ConsumeIntegralInRange(1, DaysInMonth(year, month));
  const int zoneHours = data.ConsumeIntegralInRange(-13, 13);
  const int zoneMinutes = data.ConsumeIntegralInRange(0, 59);
  const std::string talker = data.PickValueInArray({"GPZDA", "ZQZDA", "GNZDA"});
  const std::string zone = (zoneHours < 0 ? "-" : "") + TwoDigits(zoneHours < 0 ? -zoneHours : zoneHours);
  const std::string sentence = Framed(talker + "," + time.Field() + "," + TwoDigits(day) + "," + TwoDigits(month) +
                                      "," + std::to_string(year) + "," + zone + "," + TwoDigits(zoneMinutes));
  SYSTEMTIME decoded{};
  int hours = 0;
  int minutes = 0;
  DecodeZda(sentence, decoded, hours, minutes);
  CheckTimeOfDay(decoded, time);
  FUZZ_CHECK(decoded.wYear == year && decoded.wMonth == month && decoded.wDay == day);
  FUZZ_CHECK(hours == zoneHours && minutes == (zoneHours < 0 ? -zoneMinutes : zoneMinutes));
  FUZZ_CHECK(JudgeTimeSentence(sentence, kBuildDate) == TimeSentenceFault::kNone);
}

void WellFormedRmc(FuzzedDataProvider& data) {
  const TimeOfDay time = ConsumeTimeOfDay(data);
  const int year = data.ConsumeIntegralInRange(kBuildYear + 1, kBuildYear + 49);
  const int month = data.ConsumeIntegralInRange(1, 12);
  const int day = data.ConsumeIntegralInRange(1, DaysInMonth(year, month));
  const std::string talker = data.PickValueInArray({"GPRMC", "GNRMC"});
  const std::string sentence = Framed(talker + "," + time.Field() + ",A,4807.038,N,01131.000,E,022.4,084.4," +
                                      TwoDigits(day) + TwoDigits(month) + TwoDigits(year % 100) + ",003.1,W,A");
  SYSTEMTIME decoded{};
  DecodeRmc(sentence, decoded);
  CheckTimeOfDay(decoded, time);
  FUZZ_CHECK(DecodeRmcDate(sentence, kBuildYear, decoded));
  FUZZ_CHECK(decoded.wYear == year && decoded.wMonth == month && decoded.wDay == day);
  FUZZ_CHECK(JudgeTimeSentence(sentence, kBuildDate) == TimeSentenceFault::kNone);
}

void NearestDay(FuzzedDataProvider& data) {
  const int year = data.ConsumeIntegralInRange(1602, 30826);
  const int month = data.ConsumeIntegralInRange(1, 12);
  const TimeOfDay pcTime = ConsumeTimeOfDay(data);
  SYSTEMTIME pc{};
  pc.wYear = static_cast<std::uint16_t>(year);
  pc.wMonth = static_cast<std::uint16_t>(month);
  pc.wDay = static_cast<std::uint16_t>(data.ConsumeIntegralInRange(1, DaysInMonth(year, month)));
  pc.wHour = static_cast<std::uint16_t>(pcTime.hour);
  pc.wMinute = static_cast<std::uint16_t>(pcTime.minute);
  pc.wSecond = static_cast<std::uint16_t>(pcTime.second);
  const TimeOfDay sent = ConsumeTimeOfDay(data);
  SYSTEMTIME chosen{};
  chosen.wHour = static_cast<std::uint16_t>(sent.hour);
  chosen.wMinute = static_cast<std::uint16_t>(sent.minute);
  chosen.wSecond = static_cast<std::uint16_t>(sent.second);
  chosen.wMilliseconds = static_cast<std::uint16_t>(sent.centiseconds * 10);
  ChooseRmcDate(pc, chosen);
  FUZZ_CHECK(IsValidSystemTime(chosen));
  CheckTimeOfDay(chosen, sent);
  const auto apart = ToClockMoment(chosen) - ToClockMoment(pc);
  FUZZ_CHECK(apart <= hours{12} && apart >= -hours{12});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: AnyText(data.ConsumeRemainingBytesAsString()); break;
    case 1: WellFormedZda(data); break;
    case 2: WellFormedRmc(data); break;
    default: NearestDay(data); break;
  }
  return 0;
}
