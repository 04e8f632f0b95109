// Texts that a settings store must give back byte for byte: the characters
// that settings files and registry tools treat specially, and bytes that are
// not text in every encoding.
#pragma once

#include <string>
#include <vector>

struct ProfileTextCase {
  const char* what;
  std::string text;
};

inline const std::vector<ProfileTextCase>& ProfileTextCases() {
  static const std::vector<ProfileTextCase> cases = {
      {"plain", "COM1"},
      {"empty", ""},
      {"comma, which QSettings would read as a list", "a,b"},
      {"only commas", ",,"},
      {"quotes", "\"quoted\" and \"half"},
      {"a lone quote", "\""},
      {"backslashes and a literal escape", "C:\\Meridane.log \\x41 \\"},
      {"equals sign", "baud=4800"},
      {"semicolon", "a;b"},
      {"leading semicolon", "; not a comment"},
      {"leading hash", "# not a comment"},
      {"blanks at both ends", "  COM1  "},
      {"only blanks", "   "},
      {"tab, CR and LF", "a\tb\rc\nd"},
      {"a section header", "[Options]"},
      {"a leading @ that looks like Qt's own", "@ByteArray(COM1)"},
      {"two @", "@@"},
      {"percent escapes", "%41%U00E9"},
      {"UTF-8", "K\xC3\xBC" "che"},
      {"a Latin-1 byte", "K\xFC" "che"},
      {"a high byte before hex digits", "\xE9" "41"},
      {"a cut UTF-8 sequence", "\xC3"},
      {"bytes 0x80 and 0xFF", "\x80\xFF"},
      {"a byte-order mark", "\xEF\xBB\xBF" "COM1"},
      {"control bytes", "\x01\x1F\x7F"},
      {"bytes that Windows' Western code page leaves undefined", "\x81\x8D\x8F\x90\x9D"},
  };
  return cases;
}
