/*
 * Expands received bytes into readable text; a byte that ShowsAsItIs refuses becomes four
 * characters.
 */
#include "report/visible_bytes.h"

namespace {

bool ShowsAsItIs(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

std::string VisibleBytes(std::string_view bytes) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string visible;
  visible.reserve(bytes.size());
  for (const char c : bytes) {
    // Plain char may be signed: 0xB5 must index the digits as 11 and 5, not as a negative number.
    const auto byte = static_cast<unsigned char>(c);
    if (ShowsAsItIs(byte)) {
      visible += c;
    } else {
      visible += "\\x";
      visible += kHexDigits[byte >> 4];
      visible += kHexDigits[byte & 0x0F];
    }
  }
  return visible;
}
