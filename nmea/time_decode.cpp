#include "nmea/time_decode.h"

#include "nmea/named_time_of_day.h"
#include "nmea/sentence.h"
#include "platform/system_time_conversion.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& rest) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
}

// The next run of non-blank characters, consumed.
std::optional<std::string_view> NextWord(std::string_view& rest) {
  SkipBlanks(rest);
  if (rest.empty()) return std::nullopt;
  std::size_t length = 0;
  while (length < rest.size() && !IsBlank(rest[length])) ++length;
  const std::string_view word = rest.substr(0, length);
  rest.remove_prefix(length);
  return word;
}

// The sign is kept apart from the value so that zone hours of "-00" can still make the minutes
// negative.
struct SignedNumber {
  int value = 0;
  bool negative = false;  // also for "-0", whose value has no sign
};

// An optional sign and the digits after it, consumed up to the first
// non-digit. Values beyond an int's range stop at its limits.
std::optional<SignedNumber> NextInteger(std::string_view& rest) {
  SkipBlanks(rest);
  // Works on a copy of the view, so that text which is no number is left in `rest`, with only the
  // blanks before it consumed.
  std::string_view number = rest;
  SignedNumber result;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    result.negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (number.empty() || !IsDigit(number.front())) return std::nullopt;
  long long magnitude = 0;
  while (!number.empty() && IsDigit(number.front())) {
    // The cap at each digit keeps the next magnitude * 10 within a long long, however many digits
    // follow.
    magnitude = std::min<long long>(magnitude * 10 + (number.front() - '0'), INT_MAX);
    number.remove_prefix(1);
  }
  result.value = static_cast<int>(result.negative ? -magnitude : magnitude);
  rest = number;
  return result;
}

// The leading digits of `text`, 0 when it has none.
int LeadingNumber(std::string_view text) {
  // Has no cap on the value: the callers pass at most two characters.
  int value = 0;
  for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The fraction's first three digits as thousandths; later digits are finer
// than the clock can keep.
int FractionMilliseconds(std::string_view digits) {
  int milliseconds = 0;
  int weight = 100;
  for (std::size_t i = 0; i < digits.size() && weight > 0 && IsDigit(digits[i]); ++i, weight /= 10) {
    milliseconds += (digits[i] - '0') * weight;
  }
  return milliseconds;
}

// Characters 1-2, 3-4 and 5-6 of an hhmmss word, each read by its leading
// digits; a shorter word gives shorter or empty pieces.
void StoreTimeOfDay(std::string_view hhmmss, int milliseconds, SYSTEMTIME& clockValue) {
  const auto piece = [hhmmss](std::size_t at) {
    // The bound test keeps substr from throwing on a short word: "123" gives 12, 3 and, for the
    // piece at 4, 0.
    return static_cast<std::uint16_t>(at < hhmmss.size() ? LeadingNumber(hhmmss.substr(at, 2)) : 0);
  };
  clockValue.wHour = piece(0);
  clockValue.wMinute = piece(2);
  clockValue.wSecond = piece(4);
  clockValue.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
}

// What ReadZdaItems got before it stopped; items it did not reach stay zero, empty or unset. The
// views point into the sentence text, which must outlive them.
struct ZdaItems {
  std::string_view time;
  std::string_view fraction;
  int day = 0;
  int month = 0;
  int year = 0;
  std::optional<SignedNumber> zoneHours;
  std::optional<SignedNumber> zoneMinutes;
};

// The items in the order the sentence holds them, up to the first that is
// missing or not a number where one is due.
ZdaItems ReadZdaItems(std::string_view rest, bool hasFraction) {
  ZdaItems items;
  if (!NextWord(rest)) return items;  // the kind
  const std::optional<std::string_view> time = NextWord(rest);
  if (!time) return items;
  items.time = *time;
  // The fraction is a word of its own because DecodeZda has turned the point into a blank.
  // Expecting one that is not there would take the day for it and move every later item up.
  if (hasFraction) {
    const std::optional<std::string_view> fraction = NextWord(rest);
    if (!fraction) return items;
    items.fraction = *fraction;
  }
  for (int* field : {&items.day, &items.month, &items.year}) {
    const std::optional<SignedNumber> number = NextInteger(rest);
    if (!number) return items;
    *field = number->value;
  }
  items.zoneHours = NextInteger(rest);
  // Minutes are read only after hours, so when zoneMinutes is set, zoneHours is set too; DecodeZda
  // relies on that.
  if (items.zoneHours) items.zoneMinutes = NextInteger(rest);
  return items;
}

// A time of day as the one rule names it.
void StoreNamedTime(const NamedTime& named, SYSTEMTIME& clockValue) {
  clockValue.wHour = static_cast<std::uint16_t>(named.hour);
  clockValue.wMinute = static_cast<std::uint16_t>(named.minute);
  clockValue.wSecond = static_cast<std::uint16_t>(named.second);
  clockValue.wMilliseconds = static_cast<std::uint16_t>(named.millisecond);
}

}  // namespace

void DecodeZda(std::string sentence, SYSTEMTIME& clockValue, int& zoneHours, int& zoneMinutes) {
  const std::optional<NamedTime> named = NamedTimeOfDay(sentence);
  std::replace(sentence.begin(), sentence.end(), ',', ' ');
  // The kind fills indices 0 to 5, so a point from index 6 on belongs to the time.
  const std::size_t point = sentence.find('.');
  const bool hasFraction = point != std::string::npos && point >= 6;
  std::replace(sentence.begin(), sentence.end(), '.', ' ');

  const ZdaItems items = ReadZdaItems(sentence, hasFraction);
  clockValue.wYear = static_cast<std::uint16_t>(items.year);
  clockValue.wMonth = static_cast<std::uint16_t>(items.month);
  clockValue.wDay = static_cast<std::uint16_t>(items.day);
  // A time field of another form is read as far as the items go.
  if (named) {
    StoreNamedTime(*named, clockValue);
  } else {
    StoreTimeOfDay(items.time, FractionMilliseconds(items.fraction), clockValue);
  }
  if (items.zoneHours) zoneHours = items.zoneHours->value;
  if (items.zoneMinutes) {
    const int magnitude = items.zoneMinutes->value < 0 ? -items.zoneMinutes->value : items.zoneMinutes->value;
    zoneMinutes = items.zoneHours->negative ? -magnitude : magnitude;
  }
}

void DecodeRmc(std::string sentence, SYSTEMTIME& clockValue) {
  if (const std::optional<NamedTime> named = NamedTimeOfDay(sentence)) {
    StoreNamedTime(*named, clockValue);
    return;
  }
  // A field of another form: read as far as it goes.
  const std::size_t first = sentence.find(',');
  const std::size_t second = first == std::string::npos ? std::string::npos : sentence.find(',', first + 1);
  std::string field = second == std::string::npos ? std::string() : sentence.substr(first + 1, second - first - 1);
  field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
  const std::size_t point = field.find('.');
  const bool hasFraction = point != std::string::npos && point >= 6;
  StoreTimeOfDay(field, hasFraction ? FractionMilliseconds(std::string_view(field).substr(point + 1)) : 0,
                 clockValue);
}

bool DecodeRmcDate(const std::string& sentence, int buildYear, SYSTEMTIME& clockValue) {
  constexpr std::size_t kDateField = 9;
  const std::optional<std::string_view> date = SentenceField(sentence, kDateField);
  // All six characters are checked before the first write, so that a refused field leaves
  // clockValue as it was.
  if (!date || date->size() != 6 || !std::all_of(date->begin(), date->end(), IsDigit)) return false;
  clockValue.wDay = static_cast<std::uint16_t>(LeadingNumber(date->substr(0, 2)));
  clockValue.wMonth = static_cast<std::uint16_t>(LeadingNumber(date->substr(2, 2)));
  clockValue.wYear = static_cast<std::uint16_t>(FullYear(LeadingNumber(date->substr(4, 2)), buildYear));
  return true;
}

int FullYear(int yy, int buildYear) {
  const int sameCentury = buildYear - buildYear % 100 + yy;
  // The candidates run from the earliest to the latest, and the <= below lets the later year win a
  // tie. With build year 1998 and yy 3 they are 1803, 1903 and 2003, and 2003 is nearest at 5
  // years.
  int nearest = sameCentury - 100;
  for (const int year : {sameCentury, sameCentury + 100}) {
    if (std::abs(year - buildYear) <= std::abs(nearest - buildYear)) nearest = year;
  }
  return nearest;
}

void ChooseRmcDate(const SYSTEMTIME& pcUtc, SYSTEMTIME& clockValue) {
  if (clockValue.wHour >= 24 || clockValue.wMinute >= 60 || clockValue.wSecond >= 60 ||
      clockValue.wMilliseconds >= 1000) {
    clockValue.wYear = pcUtc.wYear;
    clockValue.wMonth = pcUtc.wMonth;
    clockValue.wDay = pcUtc.wDay;
    clockValue.wDayOfWeek = pcUtc.wDayOfWeek;
    return;
  }
  const ClockMoment pc = ToClockMoment(pcUtc);
  const std::chrono::milliseconds timeOfDay = std::chrono::hours{clockValue.wHour} +
                                              std::chrono::minutes{clockValue.wMinute} +
                                              std::chrono::seconds{clockValue.wSecond} +
                                              std::chrono::milliseconds{clockValue.wMilliseconds};
  const auto pcTimeOfDay = pc - std::chrono::floor<std::chrono::days>(pc);
  clockValue = ToSystemTime(
      pc + std::chrono::duration_cast<std::chrono::milliseconds>(TimeOfDayDifference(timeOfDay, pcTimeOfDay)));
}
