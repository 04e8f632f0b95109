/*
 * Estimates a capture's time limit in whole seconds, from the slower of two rates plus a fixed
 * margin.
 */
#include "serial/capture_timeout.h"

#include "platform/line_params.h"

#include <algorithm>
#include <cstdint>
#include <optional>

int DefaultCaptureTimeoutSeconds(int bufferSize, const std::string& lineParams) {
  constexpr std::uint64_t kBitsPerByte = 10;
  constexpr std::uint32_t kDefaultBaud = 4800;
  const std::optional<LineParams> params = ParseLineParams(lineParams);
  const std::uint64_t baud = params && params->baudRate ? *params->baudRate : kDefaultBaud;
  // A negative size counts as 0; cast as it is, it would become a huge number.
  const std::uint64_t bytes = static_cast<std::uint64_t>(bufferSize < 0 ? 0 : bufferSize);
  // Adding the divisor less one rounds up: 8192 bytes at 4800 baud are 81920 bits, so 18 s,
  // against 118 s at the receiver's rate, and the result is 118 + 30 = 148.
  const std::uint64_t onTheLine = (bytes * kBitsPerByte + baud - 1) / baud;
  const std::uint64_t fromTheReceiver = (bytes + kLeastBytesPerSecond - 1) / kLeastBytesPerSecond;
  return static_cast<int>(std::max(onTheLine, fromTheReceiver)) + kTimeoutMarginSeconds;
}
