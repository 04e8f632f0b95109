/*
 * Reads the number from a COM name, refusing it unless prefix and digits fill it entirely.
 */
#include "platform/com_port_number.h"

#include <algorithm>
#include <charconv>

std::optional<unsigned> ComPortNumber(const std::string& name) {
  if (name.size() < 4) return std::nullopt;
  const std::string prefix = name.substr(0, 3);
  const bool isCom = std::equal(prefix.begin(), prefix.end(), "COM", [](char a, char b) {
    return a == b || a == b - 'A' + 'a';
  });
  if (!isCom || name[3] == '0') return std::nullopt;
  unsigned number = 0;
  const char* first = name.data() + 3;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // "COM3x" stops at the x, short of `last`; a number too large for unsigned sets `error`.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}
