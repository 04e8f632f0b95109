/*
 * Reads and sets the Windows clock and zone by copying between this namespace's records and the
 * Windows ones of the same names, so the leading :: picks the system's call. Zone names change
 * encoding on the way, through the two converters below. Both setters fill the Windows record
 * first, then hold a privilege object across the one call that needs it.
 */
#include "platform/win32/windows_clock_calls.h"

#include <windows.h>

#include <cstring>

namespace windows_clock {
namespace {

// A zone name cut to fit, at a whole character, with room for the NUL.
void ToUtf8(const WCHAR (&wide)[32], char (&narrow)[kNameSize]) {
  std::memset(narrow, 0, sizeof narrow);
  int length = 0;
  while (length < 32 && wide[length] != 0) ++length;
  // The conversion returns 0 when the text does not fit, so one unit is dropped per try: 20
  // two-byte letters need 40 bytes, and the first try to fit 31 is 15 letters, 30 bytes.
  for (int take = length; take > 0; --take) {
    if (WideCharToMultiByte(CP_UTF8, 0, wide, take, narrow, kNameSize - 1, nullptr, nullptr) > 0) return;
  }
}

void ToUtf16(const char (&narrow)[kNameSize], WCHAR (&wide)[32]) {
  std::memset(wide, 0, sizeof wide);
  // An empty name fails here on its zero length and keeps the zeros set above. The limit of 31
  // keeps the last unit zero.
  MultiByteToWideChar(CP_UTF8, 0, narrow, static_cast<int>(strnlen(narrow, kNameSize)), wide, 31);
}

// A right of the process's token that is held but off by default, as the
// rights to set the clock and the zone are: on while the object lives, then
// back as it was. A token without the right stays without it.
class CEnabledPrivilege {
 public:
  explicit CEnabledPrivilege(const char* name) {
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &m_token)) {
      m_token = nullptr;
      return;
    }
    TOKEN_PRIVILEGES enable{};
    enable.PrivilegeCount = 1;
    enable.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueA(nullptr, name, &enable.Privileges[0].Luid)) return;
    DWORD previousSize = 0;
    // AdjustTokenPrivileges reports success even when the token lacks the right; only the last
    // error tells, so it is read at once. The token is the process's, so other threads have the
    // right meanwhile too.
    m_adjusted = AdjustTokenPrivileges(m_token, FALSE, &enable, sizeof m_previous, &m_previous, &previousSize) &&
                 GetLastError() == ERROR_SUCCESS;
  }
  ~CEnabledPrivilege() {
    if (m_adjusted) AdjustTokenPrivileges(m_token, FALSE, &m_previous, 0, nullptr, nullptr);
    if (m_token != nullptr) CloseHandle(m_token);
  }
  CEnabledPrivilege(const CEnabledPrivilege&) = delete;
  CEnabledPrivilege& operator=(const CEnabledPrivilege&) = delete;

 private:
  HANDLE m_token = nullptr;
  TOKEN_PRIVILEGES m_previous{};
  bool m_adjusted = false;
};

}  // namespace

void GetSystemTime(Reading* utc) {
  SYSTEMTIME now;
  ::GetSystemTime(&now);
  CopyReading(now, utc);
}

void GetLocalTime(Reading* local) {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  CopyReading(now, local);
}

bool SetSystemTime(const Reading& utc) {
  SYSTEMTIME target;
  CopyReading(utc, &target);
  // Named so that it lives until the call below has returned; an unnamed temporary would drop the
  // right before it.
  const CEnabledPrivilege right(SE_SYSTEMTIME_NAME);
  return ::SetSystemTime(&target) != FALSE;
}

std::uint32_t GetTimeZoneInformation(Zone* zone) {
  TIME_ZONE_INFORMATION system{};
  // On failure the id is passed on as it came, for the caller to check.
  const DWORD id = ::GetTimeZoneInformation(&system);
  zone->Bias = system.Bias;
  ToUtf8(system.StandardName, zone->StandardName);
  CopyReading(system.StandardDate, &zone->StandardDate);
  zone->StandardBias = system.StandardBias;
  ToUtf8(system.DaylightName, zone->DaylightName);
  CopyReading(system.DaylightDate, &zone->DaylightDate);
  zone->DaylightBias = system.DaylightBias;
  return id;
}

bool SetTimeZoneInformation(const Zone& zone) {
  TIME_ZONE_INFORMATION system{};
  system.Bias = zone.Bias;
  ToUtf16(zone.StandardName, system.StandardName);
  CopyReading(zone.StandardDate, &system.StandardDate);
  system.StandardBias = zone.StandardBias;
  ToUtf16(zone.DaylightName, system.DaylightName);
  CopyReading(zone.DaylightDate, &system.DaylightDate);
  system.DaylightBias = zone.DaylightBias;
  const CEnabledPrivilege right(SE_TIME_ZONE_NAME);
  return ::SetTimeZoneInformation(&system) != FALSE;
}

}  // namespace windows_clock
