// Taking apart the lines read from a simulated receiver.
#pragma once

#include <string>
#include <vector>

// The cut sentence: the line without its CR LF.
inline std::string WithoutLineEnd(const std::string& line) {
  return line.ends_with("\r\n") ? line.substr(0, line.size() - 2) : line;
}

// The fields of a sentence, the address first, the checksum part left off.
inline std::vector<std::string> FieldsOf(const std::string& line) {
  const std::string body = line.substr(0, line.find_first_of("*\r"));
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto comma = body.find(',', start);
    fields.push_back(body.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}
