// The one argument of the clock-step program: a step of the clock in seconds,
// as text. The program holds the right to set the clock, so this text is all
// it takes from whoever runs it, and its form is strict:
//
//   an optional sign, 1 to 10 digits of seconds, optionally a point and 1 to
//   9 digits of the fraction: "+0.153000000", "-3600", "17.5"
//
// nothing before, between or after (no blanks, no exponent). Ten digits
// bound a step to less than 10^10 s (317 years), more than the whole span
// of times Linux lets its clock be set to; the kernel refuses a step that
// would leave that span.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// A step split as the kernel takes it (struct timex's time with ADJ_NANO):
// whole seconds, which may be negative, and a nanosecond part 0 to 999999999
// that is added to them. -1.25 s is {-2, 750000000}.
struct ClockStep {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

// Nothing unless the text has exactly the form above.
std::optional<ClockStep> ParseStepOffset(const char* text);

// The text of `offset` with a sign and nine fraction digits; nothing when it
// is too large to be stepped by.
std::optional<std::string> FormatStepOffset(std::chrono::nanoseconds offset);
