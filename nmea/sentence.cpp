#include "nmea/sentence.h"

#include <cstddef>
#include <cstdint>

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hexadecimal digits at the start of `digits` (at most two), or 0 when it
// does not start with one: "5A" is 90, "5Z" is 5, "Z5" is 0.
int LeadingHexValue(const std::string& digits) {
  int value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

int IsChecksumValid(const std::string& sentence) {
  const std::size_t n = sentence.size();
  const int expected = LeadingHexValue(n < 2 ? sentence : sentence.substr(n - 2));

  int sum = 0;
  // The bound leaves out the last three characters, the '*' and two digits: in "$AB*03" indices 1
  // and 2 are XORed, and 0x41 ^ 0x42 is 3.
  for (std::size_t i = 1; i + 4 <= n; ++i) {
    sum ^= static_cast<int>(static_cast<std::int8_t>(sentence[i]));
  }
  return sum == expected ? 1 : 0;
}

std::optional<std::string_view> SentenceField(std::string_view sentence, std::size_t index) {
  const std::size_t star = sentence.rfind('*');
  std::string_view rest = star == std::string_view::npos ? sentence : sentence.substr(0, star);
  for (std::size_t field = 0; field < index; ++field) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(comma + 1);
  }
  return rest.substr(0, rest.find(','));
}
