// A cut sentence, its checksum rule and its fields.
//
// A cut sentence runs from the '$' of its kind to its two checksum digits,
// without the CR LF that ends it on the wire (stream_framer.h cuts it):
//   $GPZDA,123456.00,14,07,2007,00,00*66
// Both functions are pure and may be called from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// 1 when the sentence's last two characters, read as hexadecimal, equal the
// XOR of the characters between the '$' and the last three; 0 otherwise.
// Characters count as signed 8-bit values, so a sentence with an odd number
// of bytes above 0x7F in the XORed range never passes.
int IsChecksumValid(const std::string& sentence);

// The text of field `index` of a cut sentence (0 is the kind), up to the
// next comma or the '*' before the checksum; nullopt when the sentence has
// fewer fields.
std::optional<std::string_view> SentenceField(std::string_view sentence, std::size_t index);
