// Framing one NMEA 0183 sentence: '$', the fields, '*', two checksum digits,
// CR LF. The simulator computes the checksum itself, so that what it sends is
// an independent reference for the program's own checksum rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nmeasim {

struct SentenceStyle {
  bool lowerCase = false;    // text and checksum digits in lower case
  bool badChecksum = false;  // digits that do not match the text
  bool missingStar = false;  // digits straight after the last field
};

// The XOR of all bytes of the text between '$' and '*'.
unsigned NmeaChecksum(std::string_view body);

// fields[0] is the address, such as "GPRMC":
//   {"GPZDA", "123456.00", "14", "07", "2007", "00", "00"}
//   -> "$GPZDA,123456.00,14,07,2007,00,00*66\r\n"
std::string BuildSentence(const std::vector<std::string>& fields, const SentenceStyle& style = {});

// A u-blox binary (UBX) frame: the sync bytes 0xB5 0x62, the class and id,
// the payload's length (little-endian), the payload and the two-byte
// Fletcher checksum over class, id, length and payload.
std::string UbxFrame(unsigned char messageClass, unsigned char messageId, const std::string& payload);

}  // namespace nmeasim
