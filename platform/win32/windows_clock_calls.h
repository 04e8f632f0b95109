// The Windows clock and zone calls behind a header free of windows.h: the
// program's own SYSTEMTIME and TIME_ZONE_INFORMATION share their names with
// the Windows records, so no file can see both. These records mirror the
// Windows ones field for field; zone names are UTF-8 here, UTF-16 there.
#pragma once

#include <cstdint>

namespace windows_clock {

struct Reading {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDayOfWeek = 0;
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
  std::uint16_t wMilliseconds = 0;
};

constexpr int kNameSize = 32;

struct Zone {
  std::int32_t Bias = 0;
  char StandardName[kNameSize] = {};
  Reading StandardDate;
  std::int32_t StandardBias = 0;
  char DaylightName[kNameSize] = {};
  Reading DaylightDate;
  std::int32_t DaylightBias = 0;
};

// Copies a reading between any two of the three records that have these
// eight fields.
template <typename To, typename From>
void CopyReading(const From& from, To* to) {
  to->wYear = from.wYear;
  to->wMonth = from.wMonth;
  to->wDayOfWeek = from.wDayOfWeek;
  to->wDay = from.wDay;
  to->wHour = from.wHour;
  to->wMinute = from.wMinute;
  to->wSecond = from.wSecond;
  to->wMilliseconds = from.wMilliseconds;
}

void GetSystemTime(Reading* utc);
void GetLocalTime(Reading* local);
// The clock-setting right is enabled for the call and put back after it.
bool SetSystemTime(const Reading& utc);
std::uint32_t GetTimeZoneInformation(Zone* zone);
// The zone-setting right is enabled for the call and put back after it.
bool SetTimeZoneInformation(const Zone& zone);

}  // namespace windows_clock
