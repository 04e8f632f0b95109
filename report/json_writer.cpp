/*
 * Builds a JSON text by appending to one string; what has been written is not changed later. An
 * object member goes through Key, which has Separate write any comma due and then adds the escaped
 * name and a colon; an array element or an object without a key calls Separate itself. The stack
 * m_hasMember holds one flag per open object or array, pushed on begin and popped on end, and its
 * top tells whether a comma is due. The caller must pair each begin with its end, since an end
 * pops the stack without looking.
 */
#include "report/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence that starts `text` at `at`: 0 when
// the byte there begins none (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t point = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms, and leads above 0xF4
  // because they lie beyond U+10FFFF. The mask keeps the lead's payload bits: for C3 A9 the point
  // starts as 3, and the second byte makes it (3 << 6) | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07U;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the continuation bytes without a bounds check of its
  // own.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) return 0;
    point = (point << 6) | (byte(i) & 0x3FU);
  }
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, ED A0 80 to the surrogate
  // 0xD800 and F4 90 80 80 to 0x110000.
  const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  if (overlong || surrogate || point > 0x10FFFF) return 0;
  return length;
}

// Callers pass one byte's value, so the escape has six characters and fits the array with its
// ending null.
void AppendEscape(std::string& out, unsigned value) {
  std::array<char, 8> escape{};
  std::snprintf(escape.data(), escape.size(), "\\u%04X", value);
  out += escape.data();
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      if (const std::size_t length = Utf8SequenceLength(text, at)) {
        out.append(text.substr(at, length));
        at += length;
      } else {
        AppendEscape(out, c);
        ++at;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          AppendEscape(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
    ++at;
  }
  return out + "\"";
}

// Called before a member or element, not before the value that follows a key, or a comma would
// come after the colon. The first call in an object finds false and writes nothing but sets the
// flag; later calls write the comma. At the top level there is no flag and no comma.
void CJsonWriter::Separate() {
  if (m_hasMember.empty()) return;
  if (m_hasMember.back()) m_text += ',';
  m_hasMember.back() = true;
}

void CJsonWriter::Key(std::string_view key) {
  Separate();
  m_text += JsonString(key);
  m_text += ':';
}

CJsonWriter& CJsonWriter::BeginObject() {
  Separate();
  m_text += '{';
  m_hasMember.push_back(false);
  return *this;
}

CJsonWriter& CJsonWriter::BeginObject(std::string_view key) {
  Key(key);
  m_text += '{';
  m_hasMember.push_back(false);
  return *this;
}

CJsonWriter& CJsonWriter::EndObject() {
  m_text += '}';
  m_hasMember.pop_back();
  return *this;
}

CJsonWriter& CJsonWriter::BeginArray(std::string_view key) {
  Key(key);
  m_text += '[';
  m_hasMember.push_back(false);
  return *this;
}

CJsonWriter& CJsonWriter::EndArray() {
  m_text += ']';
  m_hasMember.pop_back();
  return *this;
}

CJsonWriter& CJsonWriter::Field(std::string_view key, std::string_view text) {
  Key(key);
  m_text += JsonString(text);
  return *this;
}

CJsonWriter& CJsonWriter::Field(std::string_view key, long long number) {
  Key(key);
  m_text += std::to_string(number);
  return *this;
}

CJsonWriter& CJsonWriter::Field(std::string_view key, bool value) {
  Key(key);
  m_text += value ? "true" : "false";
  return *this;
}

CJsonWriter& CJsonWriter::Field(std::string_view key, double number, int decimals) {
  if (!std::isfinite(number)) return NullField(key);
  Key(key);
  // to_chars, unlike printf, never writes a locale's decimal comma.
  std::array<char, 64> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number,
                                     std::chars_format::fixed, decimals);
  m_text.append(digits.data(), written.ptr);
  return *this;
}

CJsonWriter& CJsonWriter::NullField(std::string_view key) {
  Key(key);
  m_text += "null";
  return *this;
}

CJsonWriter& CJsonWriter::Field(std::string_view key, const std::optional<std::string>& text) {
  return text ? Field(key, std::string_view(*text)) : NullField(key);
}

CJsonWriter& CJsonWriter::Field(std::string_view key, const std::optional<long long>& number) {
  return number ? Field(key, *number) : NullField(key);
}

// An empty vector gives an empty array, not null.
CJsonWriter& CJsonWriter::Field(std::string_view key, const std::vector<std::string>& texts) {
  BeginArray(key);
  for (const std::string& text : texts) Element(text);
  return EndArray();
}

CJsonWriter& CJsonWriter::Element(std::string_view text) {
  Separate();
  m_text += JsonString(text);
  return *this;
}
