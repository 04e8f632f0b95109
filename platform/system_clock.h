// The system clock and time zone, through the five calls and two records of
// the Windows API that the program was written against.
//
// Units and signs:
// - A SYSTEMTIME is a calendar reading to the millisecond. GetSystemTime and
//   SetSystemTime speak UTC; GetLocalTime speaks local time, that is UTC
//   converted by the system's zone as it is at the moment of the call.
// - TIME_ZONE_INFORMATION counts minutes, with the sign Windows gives them:
//   UTC = local time + bias. The bias in force is Bias + StandardBias during
//   standard time and Bias + DaylightBias during daylight time; a zone without
//   daylight dates (DaylightDate.wMonth == 0) is Bias alone, both other biases
//   ignored.
// - A transition date has wYear 0 and recurs every year: month wMonth, the
//   wDay-th (1 to 5, 5 meaning the last) weekday wDayOfWeek (0 Sunday) of that
//   month, at wHour:wMinute:wSecond.wMilliseconds of the local time in force
//   just before the transition (DaylightDate in standard time, StandardDate in
//   daylight time).
//
// The calls go to the installed backend: the operating system's own unless a
// test or the demo has installed another (the simulated clock).
#pragma once

#include <cstdint>

struct SYSTEMTIME {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDayOfWeek = 0;  // 0 Sunday; ignored when setting the clock
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
  std::uint16_t wMilliseconds = 0;
};

// Zone names are narrow texts here, NUL-terminated within their 32 bytes.
constexpr int kZoneNameSize = 32;

struct TIME_ZONE_INFORMATION {
  std::int32_t Bias = 0;
  char StandardName[kZoneNameSize] = {};
  SYSTEMTIME StandardDate;
  std::int32_t StandardBias = 0;
  char DaylightName[kZoneNameSize] = {};
  SYSTEMTIME DaylightDate;
  std::int32_t DaylightBias = 0;
};

// What GetTimeZoneInformation returns: which of the zone's times is in force
// now, or that the system's zone could not be read (the record then holds UTC).
constexpr std::uint32_t TIME_ZONE_ID_UNKNOWN = 0;  // the zone has no daylight time
constexpr std::uint32_t TIME_ZONE_ID_STANDARD = 1;
constexpr std::uint32_t TIME_ZONE_ID_DAYLIGHT = 2;
constexpr std::uint32_t TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// One realisation of the five calls. Every method has the meaning of the free
// function of the same name below.
class CClockBackend {
 public:
  virtual ~CClockBackend() = default;

  virtual void GetSystemTime(SYSTEMTIME* utc) = 0;
  virtual void GetLocalTime(SYSTEMTIME* local) = 0;
  virtual int SetSystemTime(const SYSTEMTIME* utc) = 0;
  virtual std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) = 0;
  virtual int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) = 0;
};

// The current UTC reading.
void GetSystemTime(SYSTEMTIME* utc);

// The current local reading, by the system's zone as it is now.
void GetLocalTime(SYSTEMTIME* local);

// Sets the clock to the UTC reading `utc`. Nonzero on success; zero, with the
// clock untouched, when a field is out of range (see system_time_validation.h)
// or the process has no right to set the clock.
int SetSystemTime(const SYSTEMTIME* utc);

// Fills `zone` with the system's zone and tells which of its times is in force.
std::uint32_t GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone);

// Makes `zone` the system's zone; local readings follow it at once. Nonzero on
// success; zero, with the zone untouched, when the record cannot be carried
// (see time_zone_validation.h) or the system refuses.
int SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone);

// Sends the five calls to `backend` from now on; null gives them back to the
// operating system. The backend must outlive its installation. Install before
// the first call and not while another thread makes one.
void InstallClockBackend(CClockBackend* backend);

// The operating system's own backend, realised once per OS.
CClockBackend& OsClockBackend();
