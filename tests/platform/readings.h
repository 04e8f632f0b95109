// Building and showing clock readings and zone records in tests.
#pragma once

#include "platform/system_clock.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

inline SYSTEMTIME Reading(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int milliseconds = 0) {
  SYSTEMTIME reading;
  reading.wYear = static_cast<std::uint16_t>(year);
  reading.wMonth = static_cast<std::uint16_t>(month);
  reading.wDay = static_cast<std::uint16_t>(day);
  reading.wHour = static_cast<std::uint16_t>(hour);
  reading.wMinute = static_cast<std::uint16_t>(minute);
  reading.wSecond = static_cast<std::uint16_t>(second);
  reading.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
  return reading;
}

// A yearly transition date: the `week`-th (5: last) `weekday` (0 Sunday) of `month`.
inline SYSTEMTIME YearlyDate(int month, int week, int weekday, int hour, int minute = 0) {
  SYSTEMTIME date = Reading(0, month, week, hour, minute);
  date.wDayOfWeek = static_cast<std::uint16_t>(weekday);
  return date;
}

// "2007-07-04 20:15:30.500"; the day of the week only where a test asks for it.
inline std::string Show(const SYSTEMTIME& reading, bool withWeekday = false) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", reading.wYear, reading.wMonth, reading.wDay,
                reading.wHour, reading.wMinute, reading.wSecond, reading.wMilliseconds);
  return withWeekday ? std::string(text) + " weekday " + std::to_string(reading.wDayOfWeek) : text;
}

inline TIME_ZONE_INFORMATION Zone(int bias, const char* standardName, int standardBias = 0,
                                  const char* daylightName = "", int daylightBias = 0,
                                  const SYSTEMTIME& daylightDate = {}, const SYSTEMTIME& standardDate = {}) {
  TIME_ZONE_INFORMATION zone;
  zone.Bias = bias;
  std::strncpy(zone.StandardName, standardName, kZoneNameSize - 1);
  zone.StandardBias = standardBias;
  std::strncpy(zone.DaylightName, daylightName, kZoneNameSize - 1);
  zone.DaylightBias = daylightBias;
  zone.DaylightDate = daylightDate;
  zone.StandardDate = standardDate;
  return zone;
}

// Central Europe: daylight time from the last Sunday of March 02:00 to the
// last Sunday of October 03:00.
inline TIME_ZONE_INFORMATION CentralEurope() {
  return Zone(-60, "CET", 0, "CEST", -60, YearlyDate(3, 5, 0, 2), YearlyDate(10, 5, 0, 3));
}

// Eastern Australia: daylight time over the turn of the year, from the first
// Sunday of October 02:00 to the first Sunday of April 03:00.
inline TIME_ZONE_INFORMATION EasternAustralia() {
  return Zone(-600, "AEST", 0, "AEDT", -60, YearlyDate(10, 1, 0, 2), YearlyDate(4, 1, 0, 3));
}

// Every field of the record, for failure messages.
inline std::string Show(const TIME_ZONE_INFORMATION& zone) {
  return "Bias " + std::to_string(zone.Bias) + " " + zone.StandardName + " StandardBias " +
         std::to_string(zone.StandardBias) + " StandardDate " + Show(zone.StandardDate, true) + " " +
         zone.DaylightName + " DaylightBias " + std::to_string(zone.DaylightBias) + " DaylightDate " +
         Show(zone.DaylightDate, true);
}
