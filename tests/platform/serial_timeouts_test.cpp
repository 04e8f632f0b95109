/*
 * Checks when a serial read gives up, given its timeouts, its size, its start and the moment of
 * the last byte, if one came.
 */
#include "platform/serial_timeouts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

constexpr SerialTimeouts kAllSecond{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};
const TimePoint kStart = TimePoint() + 5h;

TEST(ReadExpiry, WithoutDataTheTotalTimeoutGrowsWithTheSize) {
  // 256 bytes at 1000 ms each plus the constant 1000 ms make 257 s.
  EXPECT_EQ(ReadExpiry(kAllSecond, 256, kStart, std::nullopt), kStart + 257s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 1024, kStart, std::nullopt), kStart + 1025s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 8192, kStart, std::nullopt), kStart + 8193s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 0, kStart, std::nullopt), kStart + 1s);
  // no overflow where 1000 ms times the size leaves 32 bits
  EXPECT_EQ(ReadExpiry(kAllSecond, 2'000'000'000, kStart, std::nullopt), kStart + 2'000'000'001s);
}

TEST(ReadExpiry, AfterAByteTheGapRuleEndsTheReadUnlessTheTotalComesFirst) {
  EXPECT_EQ(ReadExpiry(kAllSecond, 256, kStart, kStart + 30s), kStart + 31s);
  // The total, 1 s + 1 s = 2 s, comes before the gap's end at 2.5 s.
  EXPECT_EQ(ReadExpiry(kAllSecond, 1, kStart, kStart + 1500ms), kStart + 2s);
}

}  // namespace
