// When a serial read ends: the port's timeouts record, with the field names of
// the Windows record it mirrors, and the rule those values give.
//
// A read of n bytes ends when n bytes have arrived; or, once a byte has
// arrived, when more than `readInterval` passes without the next one; or when
// `readTotalMultiplier` * n + `readTotalConstant` has passed since the read
// began. A read that ends by timeout delivers what arrived, possibly nothing.
#pragma once

#include <chrono>
#include <optional>

struct SerialTimeouts {
  std::chrono::milliseconds readInterval{0};
  std::chrono::milliseconds readTotalMultiplier{0};
  std::chrono::milliseconds readTotalConstant{0};
  // Nothing in the program writes to a port; the write timeouts are carried
  // because a port takes all five together.
  std::chrono::milliseconds writeTotalMultiplier{0};
  std::chrono::milliseconds writeTotalConstant{0};
};

// The moment a read of `size` bytes that began at `start` ends if no further
// byte arrives; `lastByte` is when the latest byte arrived, nullopt while none
// has.
std::chrono::steady_clock::time_point ReadExpiry(const SerialTimeouts& timeouts, int size,
                                                 std::chrono::steady_clock::time_point start,
                                                 std::optional<std::chrono::steady_clock::time_point> lastByte);
