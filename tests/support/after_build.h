// Receiver sentences dated after this program's build, which the serial link
// takes as true times whenever the tests run. "{YYYY}" in a text stands for
// the year after the build's, "{YY}" for its last two digits.
#pragma once

#include "nmea/build_date.h"

#include <chrono>
#include <cstdio>
#include <cstddef>
#include <string>
#include <utility>

inline int YearAfterBuild() { return static_cast<int>(std::chrono::year_month_day{kBuildDate}.year()) + 1; }

inline std::string AfterBuild(std::string text) {
  const std::string year = std::to_string(YearAfterBuild());
  for (const auto& [token, value] : {std::pair<std::string, std::string>{"{YYYY}", year}, {"{YY}", year.substr(2)}}) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
      text.replace(at, token.size(), value);
    }
  }
  return text;
}

// "$" + the body + "*" + its checksum, without CR LF; {YYYY} and {YY} as above.
inline std::string FramedAfterBuild(const std::string& body) {
  const std::string dated = AfterBuild(body);
  unsigned sum = 0;
  for (const char c : dated) sum ^= static_cast<unsigned char>(c);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return "$" + dated + "*" + digits;
}
