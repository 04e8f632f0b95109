// The time sentences the clock setter reads, each at its index in the
// setting nTimeCmd and in the window's "Use Command:" box.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 3> kTimeSentenceKinds = {"$GPRMC", "$GPZDA", "$ZQZDA"};
