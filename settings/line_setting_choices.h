// The serial line's settings that the window's boxes offer, each with the
// value its box keeps beside it. A stored setting that is none of these
// gives way to its default, in the window and on the command line alike
// (the command line's own options take whatever the port takes).
#pragma once

#include <algorithm>
#include <array>
#include <string>

struct LineSettingChoice {
  const char* text;
  int value;
};

inline constexpr std::array<LineSettingChoice, 8> kBaudChoices{{
    {"4800", 4800}, {"7200", 7200}, {"9600", 9600}, {"14400", 14400},
    {"19200", 19200}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200},
}};
// What serial drivers take: none, even, odd, with their parity numbers.
inline constexpr std::array<LineSettingChoice, 3> kParityChoices{{{"N", 0}, {"E", 2}, {"O", 1}}};
inline constexpr std::array<LineSettingChoice, 2> kDataBitsChoices{{{"8", 8}, {"7", 7}}};
// In sorted order, as the box sorts its list.
inline constexpr std::array<LineSettingChoice, 2> kStopBitsChoices{{{"1", 1}, {"2", 2}}};

template <std::size_t N>
bool IsOffered(const std::array<LineSettingChoice, N>& choices, const std::string& text) {
  return std::ranges::any_of(choices, [&](const LineSettingChoice& choice) { return text == choice.text; });
}
