// The tests' own look at HKEY_CURRENT_USER, past the program's profile
// functions, behind a header free of windows.h. Key paths are relative to
// HKEY_CURRENT_USER.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Windows' value types as the registry numbers them.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegQword = 11;

struct RegistryValue {
  std::uint32_t type = 0;
  std::string data;

  bool operator==(const RegistryValue&) const = default;
};

bool RegistryKeyExists(const std::string& key);
// The value's type and raw data, or nothing when key or value is missing.
std::optional<RegistryValue> ReadRegistryValue(const std::string& key, const std::string& name);
std::vector<std::string> RegistryValueNames(const std::string& key);
// Creates the key as needed.
void WriteRegistryValue(const std::string& key, const std::string& name, const RegistryValue& value);
void DeleteRegistryKey(const std::string& key);

// The raw data of a REG_SZ holding `text` (ASCII), terminating NUL included.
std::string RegSzData(const std::string& text);
