#include "platform/append_file.h"

#include "platform/win32/system_reason.h"

#include <windows.h>

// With FILE_APPEND_DATA alone, every write goes to the end of the file as
// one piece, whoever else appends.
std::optional<std::string> AppendToFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemReason(GetLastError());
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (ok == FALSE) return SystemReason(error);
  if (written != bytes.size()) return std::string("the disk took only part of the record");
  return std::nullopt;
}
