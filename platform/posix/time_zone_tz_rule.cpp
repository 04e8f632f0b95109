/*
 * Turns a zone record into a TZ rule and parses one back. Writing joins names, offsets and dates
 * from small formatters. Parsing passes one string_view through the readers, each removing what it
 * took from the front, so the order of the calls is the grammar; after a failure the view may be
 * partly consumed, and the whole parse is given up. ZoneAbbreviation also names the types in the
 * TZif blocks, which keeps those names equal to the rule's.
 */
#include "platform/posix/time_zone_tz_rule.h"

#include "platform/time_zone_rule.h"
#include "platform/time_zone_validation.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long kSecondsPerDay = 24 * 60 * 60;
// RFC 8536 lets a transition time run from -167 to 167 hours.
constexpr long kMaxTransitionHours = 167;

// Compares ranges directly, so the result does not depend on the locale.
bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAbbreviationChar(char c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-';
}

// h, h:mm or h:mm:ss, with a '-' for negative values.
std::string FormatClock(long seconds) {
  // The sign is kept apart from the hours because they may be zero: -1800 seconds must give
  // "-0:30".
  const char* sign = seconds < 0 ? "-" : "";
  const long magnitude = std::labs(seconds);
  const long hours = magnitude / 3600;
  const long minutes = magnitude / 60 % 60;
  const long secs = magnitude % 60;
  char text[64];
  if (secs != 0) {
    std::snprintf(text, sizeof text, "%s%ld:%02ld:%02ld", sign, hours, minutes, secs);
  } else if (minutes != 0) {
    std::snprintf(text, sizeof text, "%s%ld:%02ld", sign, hours, minutes);
  } else {
    std::snprintf(text, sizeof text, "%s%ld", sign, hours);
  }
  return text;
}

// A name with a digit or sign needs angle brackets, or its end could not be told from the offset
// that follows: bias -330 without a usable name gives "<+0530>", then "-5:30".
std::string FormatName(const char (&name)[kZoneNameSize], std::int64_t biasMinutes) {
  const std::string abbreviation = ZoneAbbreviation(name, biasMinutes);
  for (char c : abbreviation) {
    if (!IsAsciiLetter(c)) return "<" + abbreviation + ">";
  }
  return abbreviation;
}

std::string FormatDate(const SYSTEMTIME& date) {
  return "M" + std::to_string(date.wMonth) + "." + std::to_string(date.wDay) + "." +
         std::to_string(date.wDayOfWeek) + "/" + FormatClock(date.wHour * 3600L + date.wMinute * 60L + date.wSecond);
}

// Cuts a name that is too long and always leaves room for the terminating NUL.
void CopyName(const std::string& name, char (&target)[kZoneNameSize]) {
  const std::size_t length = name.copy(target, kZoneNameSize - 1);
  target[length] = '\0';
}

// The parsers below read from the front of `text` and consume what they read.

bool ReadName(std::string_view& text, std::string& name) {
  std::size_t length = 0;
  if (!text.empty() && text.front() == '<') {
    // In "<+0530>" the closing bracket is at 6, so the name is the 5 characters from 1, and 7 are
    // consumed with the brackets.
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos) return false;
    name = std::string(text.substr(1, end - 1));
    for (char c : name) {
      if (!IsAbbreviationChar(c)) return false;
    }
    length = end + 1;
  } else {
    while (length < text.size() && IsAsciiLetter(text[length])) ++length;
    name = std::string(text.substr(0, length));
  }
  text.remove_prefix(length);
  return name.size() >= 3;
}

// Stops after `maxDigits`, which bounds the value; further digits stay in the text for the next
// reader to refuse. No digit at all is a failure.
bool ReadDigits(std::string_view& text, int maxDigits, long& value) {
  int digits = 0;
  value = 0;
  while (digits < maxDigits && !text.empty() && IsAsciiDigit(text.front())) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++digits;
  }
  return digits > 0;
}

// [+|-]h[:mm[:ss]] in seconds, hours up to `maxHours`.
bool ReadClock(std::string_view& text, long maxHours, long& seconds) {
  long sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  long hours = 0;
  long minutes = 0;
  long secs = 0;
  // Three digits are allowed because transition times reach 167 hours; `maxHours` holds zone
  // offsets to 24.
  if (!ReadDigits(text, 3, hours) || hours > maxHours) return false;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    if (!ReadDigits(text, 2, minutes) || minutes > 59) return false;
    if (!text.empty() && text.front() == ':') {
      text.remove_prefix(1);
      if (!ReadDigits(text, 2, secs) || secs > 59) return false;
    }
  }
  // The sign covers minutes and seconds too: "-5:30" is -(18000 + 1800) = -19800.
  seconds = sign * (hours * 3600 + minutes * 60 + secs);
  return true;
}

bool ReadNumberInRange(std::string_view& text, long low, long high, long& value) {
  return ReadDigits(text, 2, value) && value >= low && value <= high;
}

bool ReadExpected(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) return false;
  text.remove_prefix(1);
  return true;
}

// ,Mm.w.d[/time]
bool ReadDate(std::string_view& text, SYSTEMTIME& date) {
  long month = 0;
  long week = 0;
  long weekday = 0;
  if (!ReadExpected(text, ',') || !ReadExpected(text, 'M') || !ReadNumberInRange(text, 1, 12, month) ||
      !ReadExpected(text, '.') || !ReadNumberInRange(text, 1, 5, week) || !ReadExpected(text, '.') ||
      !ReadNumberInRange(text, 0, 6, weekday)) {
    return false;
  }
  // A date without a time means 02:00.
  long time = 2 * 3600;
  if (!text.empty() && text.front() == '/') {
    text.remove_prefix(1);
    if (!ReadClock(text, kMaxTransitionHours, time)) return false;
  }
  // Rounds down to whole days, where plain division would round negative times toward zero. 26
  // hours give shift 1 and 02:00; -1 hour gives shift -1 and 23:00 on the day before.
  const long dayShift = time >= 0 ? time / kSecondsPerDay : -((-time + kSecondsPerDay - 1) / kSecondsPerDay);
  const long timeOfDay = time - dayShift * kSecondsPerDay;
  date = SYSTEMTIME{};
  date.wMonth = static_cast<std::uint16_t>(month);
  date.wDay = static_cast<std::uint16_t>(week);
  // The remainder of a negative number is negative in C++, hence the added 7: Sunday (0) shifted
  // by -1 gives 6, Saturday.
  date.wDayOfWeek = static_cast<std::uint16_t>(((weekday + dayShift) % 7 + 7) % 7);
  date.wHour = static_cast<std::uint16_t>(timeOfDay / 3600);
  date.wMinute = static_cast<std::uint16_t>(timeOfDay / 60 % 60);
  date.wSecond = static_cast<std::uint16_t>(timeOfDay % 60);
  return true;
}

}  // namespace

std::string ZoneAbbreviation(const char (&name)[kZoneNameSize], std::int64_t biasMinutes) {
  std::string kept;
  // The bound matters for a name that fills the array without a NUL.
  for (int i = 0; i < kZoneNameSize && name[i] != '\0'; ++i) {
    if (IsAbbreviationChar(name[i])) kept += name[i];
  }
  if (kept.size() >= 3) return kept;
  // Bias is what to add to local time to get UTC, so the printed offset has the opposite sign.
  // Minutes appear only when they are not zero: bias -180 gives "+03".
  const std::int64_t offset = -biasMinutes;
  const long long magnitude = std::llabs(offset);
  char text[48];
  if (magnitude % 60 != 0) {
    std::snprintf(text, sizeof text, "%c%02lld%02lld", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  } else {
    std::snprintf(text, sizeof text, "%c%02lld", offset < 0 ? '-' : '+', magnitude / 60);
  }
  return text;
}

std::string ToTzRule(const TIME_ZONE_INFORMATION& zone) {
  if (!HasDaylightTime(zone)) return FormatName(zone.StandardName, zone.Bias) + FormatClock(zone.Bias * 60L);
  const std::int64_t standardBias = std::int64_t{zone.Bias} + zone.StandardBias;
  const std::int64_t daylightBias = std::int64_t{zone.Bias} + zone.DaylightBias;
  // The daylight offset is written even when it is the usual hour ahead, so biases of -60 and -120
  // give "CET-1CEST-2". The date daylight time starts must come first, as FromTzRule reads them in
  // that order.
  return FormatName(zone.StandardName, standardBias) + FormatClock(static_cast<long>(standardBias * 60)) +
         FormatName(zone.DaylightName, daylightBias) + FormatClock(static_cast<long>(daylightBias * 60)) + "," +
         FormatDate(zone.DaylightDate) + "," + FormatDate(zone.StandardDate);
}

std::optional<TIME_ZONE_INFORMATION> FromTzRule(std::string_view rule) {
  std::string standardName;
  long standardOffset = 0;
  if (!ReadName(rule, standardName) || !ReadClock(rule, 24, standardOffset)) return std::nullopt;
  TIME_ZONE_INFORMATION zone;
  CopyName(standardName, zone.StandardName);
  // The record counts in minutes, so seconds in the rule's offset are dropped.
  zone.Bias = static_cast<std::int32_t>(standardOffset / 60);
  if (!rule.empty()) {
    std::string daylightName;
    if (!ReadName(rule, daylightName)) return std::nullopt;
    // An omitted daylight offset means one hour ahead of standard time. For "CET-1CEST" that is
    // -3600 - 3600 = -7200 seconds, which makes DaylightBias -120 - (-60) = -60.
    long daylightOffset = standardOffset - 3600;
    if (!rule.empty() && rule.front() != ',' && !ReadClock(rule, 24, daylightOffset)) return std::nullopt;
    // Both dates are required once a daylight name is present, and text left after them makes the
    // rule invalid.
    if (!ReadDate(rule, zone.DaylightDate) || !ReadDate(rule, zone.StandardDate) || !rule.empty()) {
      return std::nullopt;
    }
    CopyName(daylightName, zone.DaylightName);
    zone.DaylightBias = static_cast<std::int32_t>(daylightOffset / 60 - zone.Bias);
  }
  // The readers check each part alone; this checks the finished record, including limits narrower
  // than the 24 hours accepted above.
  if (!IsValidTimeZone(zone)) return std::nullopt;
  return zone;
}
