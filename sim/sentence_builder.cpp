/*
 * Frames what the simulator sends: BuildSentence() joins NMEA fields, adds their checksum and
 * spoils the result where the style asks for it, and UbxFrame() wraps a binary payload.
 */
#include "sim/sentence_builder.h"

#include <cstddef>
#include <cstdio>

namespace nmeasim {

unsigned NmeaChecksum(std::string_view body) {
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  return sum;
}

std::string BuildSentence(const std::vector<std::string>& fields, const SentenceStyle& style) {
  std::string body;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) body += ',';
    body += fields[i];
  }
  // Must come before the checksum, which covers the letters as sent.
  if (style.lowerCase) {
    for (char& c : body) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  unsigned checksum = NmeaChecksum(body);
  // Flipping one bit is sure to give a wrong value: 66 becomes 67.
  if (style.badChecksum) checksum ^= 0x01;

  char digits[3];
  std::snprintf(digits, sizeof digits, style.lowerCase ? "%02x" : "%02X", checksum);
  return "$" + body + (style.missingStar ? "" : "*") + digits + "\r\n";
}

std::string UbxFrame(unsigned char messageClass, unsigned char messageId, const std::string& payload) {
  std::string frame = {'\xB5', 'b', static_cast<char>(messageClass), static_cast<char>(messageId),
                       static_cast<char>(payload.size() & 0xFF), static_cast<char>(payload.size() >> 8)};
  frame += payload;
  unsigned char a = 0;
  unsigned char b = 0;
  // Starts at 2 to leave out the sync bytes. Both sums wrap at 256.
  for (std::size_t i = 2; i < frame.size(); ++i) {
    a = static_cast<unsigned char>(a + static_cast<unsigned char>(frame[i]));
    b = static_cast<unsigned char>(b + a);
  }
  return frame + static_cast<char>(a) + static_cast<char>(b);
}

}  // namespace nmeasim
