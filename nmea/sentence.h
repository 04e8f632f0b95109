// Cutting one NMEA 0183 sentence out of received text, and the checksum rule.
//
// A cut sentence runs from the '$' of its kind to its two checksum digits,
// without the CR LF that ends it on the wire:
//   $GPZDA,123456.00,14,07,2007,00,00*66
// Both functions are pure and may be called from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The first complete sentence of `kind` in `text`, or "" when there is none.
// The kind is matched regardless of letter case, but the result keeps the
// case the text has. Only the first occurrence of the kind is considered; the
// sentence ends at the first CR that has a '*' three places before it, so a
// damaged sentence runs on into the next well-formed one.
std::string FindSentence(const std::string& kind, const std::string& text);

// Where FindSentence would cut, looking only from index `from` on: the index
// of the kind's first character and that of the CR that ends the sentence.
struct SentenceSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};
std::optional<SentenceSpan> FindSentenceSpan(const std::string& kind, const std::string& text, std::size_t from = 0);

// 1 when the sentence's last two characters, read as hexadecimal, equal the
// XOR of the characters between the '$' and the last three; 0 otherwise.
// Characters count as signed 8-bit values, so a sentence with an odd number
// of bytes above 0x7F in the XORed range never passes.
int IsChecksumValid(const std::string& sentence);

// The text of field `index` of a cut sentence (0 is the kind), up to the
// next comma or the '*' before the checksum; nullopt when the sentence has
// fewer fields.
std::optional<std::string_view> SentenceField(std::string_view sentence, std::size_t index);
