#include "platform/posix/clock_step_offset.h"

#include <cstdio>

namespace {

constexpr int kMostSecondDigits = 10;
constexpr int kMostFractionDigits = 9;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Read by hand rather than with strtod or strtoll: those skip blanks, take
// exponents, hexadecimal and the locale's decimal point, and round.
std::optional<ClockStep> ParseStepOffset(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* at = text;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;

  std::int64_t seconds = 0;
  int digits = 0;
  for (; IsDigit(*at); ++at, ++digits) {
    if (digits == kMostSecondDigits) return std::nullopt;
    seconds = seconds * 10 + (*at - '0');
  }
  if (digits == 0) return std::nullopt;

  std::int64_t nanoseconds = 0;
  if (*at == '.') {
    ++at;
    int fractionDigits = 0;
    for (; IsDigit(*at); ++at, ++fractionDigits) {
      if (fractionDigits == kMostFractionDigits) return std::nullopt;
      nanoseconds = nanoseconds * 10 + (*at - '0');
    }
    if (fractionDigits == 0) return std::nullopt;
    for (int i = fractionDigits; i < kMostFractionDigits; ++i) nanoseconds *= 10;
  }
  if (*at != '\0') return std::nullopt;

  if (!negative || (seconds == 0 && nanoseconds == 0)) return ClockStep{seconds, nanoseconds};
  if (nanoseconds == 0) return ClockStep{-seconds, 0};
  return ClockStep{-seconds - 1, kNanosecondsPerSecond - nanoseconds};
}

std::optional<std::string> FormatStepOffset(std::chrono::nanoseconds offset) {
  const std::int64_t count = offset.count();
  // The magnitude is taken on the seconds and the remainder apart, which
  // holds for the most negative count too.
  std::int64_t seconds = count / kNanosecondsPerSecond;
  std::int64_t nanoseconds = count % kNanosecondsPerSecond;
  const bool negative = count < 0;
  if (negative) {
    seconds = -seconds;
    nanoseconds = -nanoseconds;
  }
  if (seconds >= 10'000'000'000) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%c%lld.%09lld", negative ? '-' : '+', static_cast<long long>(seconds),
                static_cast<long long>(nanoseconds));
  return std::string(text);
}
