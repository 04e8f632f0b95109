/*
 * Parses line-parameter text into optional settings. ParseLineParams cuts the text at blanks and
 * passes each item to ApplyItem, which splits it at the equals sign, picks the setting by its
 * lower-case key and has that setting's parser judge the value. The first bad item makes the whole
 * result nullopt, so a caller never gets settings that were only partly read.
 */
#include "platform/line_params.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

// Changes A to Z only, so the outcome does not depend on the locale.
std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::uint32_t> ParseDecimal(std::string_view digits) {
  // The empty text needs its own test, since all_of holds for an empty range.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for 32 bits, such as 4294967296, is an error here and does not wrap round.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseBaudRate(std::string_view value) {
  // The form lets the first two digits of the classic rates stand for them.
  static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 9> kAbbreviations{{
      {"11", 110}, {"15", 150}, {"30", 300}, {"60", 600}, {"12", 1200},
      {"24", 2400}, {"48", 4800}, {"96", 9600}, {"19", 19200},
  }};
  // The abbreviations come before the decimal reading and must match the whole value: "96" is
  // 9600, not 96, while "110" matches none and is read as 110.
  for (const auto& [abbreviation, rate] : kAbbreviations) {
    if (value == abbreviation) return rate;
  }
  const auto rate = ParseDecimal(value);
  // Zero is refused here, which keeps the rule that a baudRate present is never 0.
  if (!rate || *rate == 0) return std::nullopt;
  return rate;
}

std::optional<Parity> ParseParity(std::string_view value) {
  // The length is tested first because the switch reads the first character, which an empty value
  // lacks; it also refuses words such as "none".
  if (value.size() != 1) return std::nullopt;
  switch (value[0]) {
    case 'n': case 'N': return Parity::None;
    case 'o': case 'O': return Parity::Odd;
    case 'e': case 'E': return Parity::Even;
    case 'm': case 'M': return Parity::Mark;
    case 's': case 'S': return Parity::Space;
    default: return std::nullopt;
  }
}

std::optional<int> ParseDataBits(std::string_view value) {
  if (value.size() != 1 || value[0] < '5' || value[0] > '8') return std::nullopt;
  return value[0] - '0';
}

std::optional<StopBits> ParseStopBits(std::string_view value) {
  if (value == "1") return StopBits::One;
  if (value == "1.5") return StopBits::OneAndHalf;
  if (value == "2") return StopBits::Two;
  return std::nullopt;
}

// Applies one `key=value` item; false when the item is not of the form.
bool ApplyItem(std::string_view item, LineParams& params) {
  const auto equals = item.find('=');
  // Blanks separate items, so "baud = 4800" arrives as the item "baud" and is refused here.
  if (equals == std::string_view::npos) return false;
  const std::string key = ToLowerAscii(item.substr(0, equals));
  const std::string_view value = item.substr(equals + 1);
  if (key == "baud") {
    // A failed parse clears the field, even one set by an earlier item; this does no harm because
    // the caller then discards all the settings.
    params.baudRate = ParseBaudRate(value);
    return params.baudRate.has_value();
  }
  if (key == "parity") {
    params.parity = ParseParity(value);
    return params.parity.has_value();
  }
  if (key == "data") {
    params.dataBits = ParseDataBits(value);
    return params.dataBits.has_value();
  }
  if (key == "stop") {
    params.stopBits = ParseStopBits(value);
    return params.stopBits.has_value();
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<LineParams> ParseLineParams(const std::string& text) {
  LineParams params;
  bool anyItem = false;
  std::string_view rest(text);
  while (true) {
    const auto start = std::find_if_not(rest.begin(), rest.end(), IsBlank);
    // Only blanks are left, or nothing, so trailing blanks are no error.
    if (start == rest.end()) break;
    const auto end = std::find_if(start, rest.end(), IsBlank);
    if (!ApplyItem(std::string_view(start, end), params)) return std::nullopt;
    anyItem = true;
    // The rest starts at the blank that ended the item, and the next round skips it: after
    // "data=8" in "data=8  stop=1" two blanks and "stop=1" remain.
    rest = std::string_view(end, rest.end());
  }
  // Empty or blank text is refused, which keeps it apart from a result that names settings.
  if (!anyItem) return std::nullopt;
  return params;
}
