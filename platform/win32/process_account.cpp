/*
 * Asks the process's own access token for its user and turns that binary SID into text.
 */
#include "platform/win32/process_account.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

std::string ProcessUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  // This call is meant to fail: without a buffer it only stores the needed byte count in `size`.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::string sid;
  char* text = nullptr;
  if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    sid = text;
    // The system allocated `text`, so it is freed here once copied.
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}
