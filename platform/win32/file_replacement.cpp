#include "platform/file_replacement.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace {

// The system's words for `error`, without the line end FormatMessage adds.
std::string SystemReason(DWORD error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                      0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

bool WriteWhole(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, INT_MAX));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

std::optional<std::string> WriteInPlace(const std::string& path, const std::string& bytes) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemReason(GetLastError());
  DWORD error = WriteWhole(file, bytes) ? ERROR_SUCCESS : GetLastError();
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  if (error != ERROR_SUCCESS) return SystemReason(error);
  return std::nullopt;
}

// A device (NUL, a COM port, a pipe) takes the bytes as they are written; it
// has no file to replace.
bool IsDevice(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type != FILE_TYPE_DISK;
}

// A new file beside `path`; INVALID_HANDLE_VALUE with the error left for
// GetLastError when the folder takes none.
HANDLE CreateBeside(const std::string& path, std::string& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = path + ".saving-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    const HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || attempt == 100) return file;
  }
}

}  // namespace

// A pipe on Windows is opened at once or refused: nothing waits for a
// reader, so the deadline has nothing to end.
std::optional<std::string> ReplaceFileContents(const std::string& path, const std::string& bytes,
                                               std::chrono::steady_clock::time_point /*deadline*/) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return SystemReason(ERROR_DIRECTORY);
  if (IsDevice(path)) return WriteInPlace(path, bytes);

  std::string temporary;
  const HANDLE file = CreateBeside(path, temporary);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED ? WriteInPlace(path, bytes) : SystemReason(error);
  }
  DWORD error = WriteWhole(file, bytes) ? ERROR_SUCCESS : GetLastError();
  if (!FlushFileBuffers(file) && error == ERROR_SUCCESS) error = GetLastError();
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  // ReplaceFile keeps the old file's attributes and access rights on the new
  // content, as the rename over it does on POSIX with the old permissions.
  if (error == ERROR_SUCCESS &&
      !(exists ? ReplaceFileA(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr)
               : MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileA(temporary.c_str());
    return SystemReason(error);
  }
  return std::nullopt;
}
