/*
 * Computes when a read must end: its total allowance, which grows with the requested size, or the
 * permitted silence after the last byte, whichever runs out first. Before any byte arrives, only
 * the total applies.
 */
#include "platform/serial_timeouts.h"

#include <algorithm>

std::chrono::steady_clock::time_point ReadExpiry(const SerialTimeouts& timeouts, int size,
                                                 std::chrono::steady_clock::time_point start,
                                                 std::optional<std::chrono::steady_clock::time_point> lastByte) {
  const auto total = start + timeouts.readTotalMultiplier * size + timeouts.readTotalConstant;
  if (!lastByte) return total;
  return std::min(total, *lastByte + timeouts.readInterval);
}
