#include "tests/win32/token_rights.h"

#include <windows.h>

#include <vector>

namespace {

bool Holds(HANDLE token, const LUID& privilege) {
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  // A token that cannot be read may hold anything.
  if (size == 0 || !GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) return true;
  const auto* held = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < held->PrivilegeCount; ++i) {
    const LUID& luid = held->Privileges[i].Luid;
    if (luid.LowPart == privilege.LowPart && luid.HighPart == privilege.HighPart) return true;
  }
  return false;
}

// Removes the named right from the token; true when the token lacks it after.
bool Remove(HANDLE token, const char* name) {
  TOKEN_PRIVILEGES remove{};
  remove.PrivilegeCount = 1;
  remove.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
  // A right the system has no name for is one no token of it can hold (Wine
  // knows no zone-setting right).
  if (!LookupPrivilegeValueA(nullptr, name, &remove.Privileges[0].Luid)) {
    return GetLastError() == ERROR_NO_SUCH_PRIVILEGE;
  }
  // Fails with ERROR_NOT_ALL_ASSIGNED where the token never held the right.
  AdjustTokenPrivileges(token, FALSE, &remove, 0, nullptr, nullptr);
  return !Holds(token, remove.Privileges[0].Luid);
}

}  // namespace

bool RemoveClockAndZoneRights() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  const bool clockRemoved = Remove(token, SE_SYSTEMTIME_NAME);
  const bool zoneRemoved = Remove(token, SE_TIME_ZONE_NAME);
  CloseHandle(token);
  return clockRemoved && zoneRemoved;
}
