/*
 * Reads, lists, writes and deletes registry values through direct Win32 calls, opening and closing
 * what it needs within each call. Reads answer a missing key or value with an empty result, writes
 * throw, and deletion ignores its status. Data travels as raw bytes in a std::string, so a text is
 * UTF-16 there, as RegSzData builds it.
 */
#include "tests/win32/registry_keys.h"

#include <windows.h>

#include <stdexcept>

namespace {

// Key and value names here are ASCII. The W calls take and give raw data as
// it is stored, where the A calls would convert texts.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

bool RegistryKeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

std::optional<RegistryValue> ReadRegistryValue(const std::string& key, const std::string& name) {
  DWORD type = 0;
  DWORD size = 0;
  // Without a buffer the call only reports type and size. RRF_NOEXPAND keeps environment
  // references in a text as they are stored.
  if (RegGetValueW(HKEY_CURRENT_USER, Wide(key).c_str(), Wide(name).c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  RegistryValue value{type, std::string(size, '\0')};
  if (RegGetValueW(HKEY_CURRENT_USER, Wide(key).c_str(), Wide(name).c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                   value.data.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size reported first may be larger than the data, to leave room for a terminator; the
  // second call sets the real count.
  value.data.resize(size);
  return value;
}

std::vector<std::string> RegistryValueNames(const std::string& key) {
  std::vector<std::string> names;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    // Set anew on each pass, because the call overwrites it with the length of the name it found.
    DWORD length = 256;
    if (RegEnumValueW(handle, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, name + length);
  }
  RegCloseKey(handle);
  return names;
}

void WriteRegistryValue(const std::string& key, const std::string& name, const RegistryValue& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot create HKCU\\" + key);
  }
  const LSTATUS status = RegSetValueExW(handle, Wide(name).c_str(), 0, value.type,
                                        reinterpret_cast<const BYTE*>(value.data.data()),
                                        static_cast<DWORD>(value.data.size()));
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set " + name + " in HKCU\\" + key);
}

// Takes the subkeys too. A key that does not exist is no error to the caller, so this can run
// before anything was written.
void DeleteRegistryKey(const std::string& key) { RegDeleteTreeW(HKEY_CURRENT_USER, Wide(key).c_str()); }

std::string RegSzData(const std::string& text) {
  std::string data;
  // The added NUL is widened like the other characters: "COM1" gives (4 + 1) * 2 = 10 bytes, and
  // an empty text gives 2.
  for (const char c : text + '\0') {
    data += c;
    data += '\0';
  }
  return data;
}
