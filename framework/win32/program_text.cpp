/*
 * Converts between 8-bit program text and UTF-16 through the ANSI code page. Each conversion asks
 * Windows for the length first, then fills a string of that length. Lengths are passed explicitly,
 * so no terminating NUL is counted.
 */
#include "framework/win32/program_text.h"

#include <windows.h>

std::wstring WideFromProgramText(const std::string& text) {
  // Windows treats a source length of 0 as an error, so empty text never reaches it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::optional<std::wstring> ExactWideFromProgramText(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int wideSize = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (wideSize <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wideSize);
  // The flag above refuses undefined bytes, but some bytes convert and still come back different;
  // only the round trip shows that.
  if (ProgramTextFromWide(wide) != text) return std::nullopt;
  return wide;
}

std::string ProgramTextFromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::string narrow(
      static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr);
  return narrow;
}
