#include "platform/serial_timeouts.h"
#include "platform/timed_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

constexpr SerialTimeouts kAllSecond{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};
const TimePoint kStart = TimePoint() + 5h;

TEST(ReadExpiry, WithoutDataTheTotalTimeoutGrowsWithTheSize) {
  EXPECT_EQ(ReadExpiry(kAllSecond, 256, kStart, std::nullopt), kStart + 257s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 1024, kStart, std::nullopt), kStart + 1025s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 8192, kStart, std::nullopt), kStart + 8193s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 0, kStart, std::nullopt), kStart + 1s);
  // no overflow where 1000 ms times the size leaves 32 bits
  EXPECT_EQ(ReadExpiry(kAllSecond, 2'000'000'000, kStart, std::nullopt), kStart + 2'000'000'001s);
}

TEST(ReadExpiry, AfterAByteTheGapRuleEndsTheReadUnlessTheTotalComesFirst) {
  EXPECT_EQ(ReadExpiry(kAllSecond, 256, kStart, kStart + 30s), kStart + 31s);
  EXPECT_EQ(ReadExpiry(kAllSecond, 1, kStart, kStart + 1500ms), kStart + 2s);
}

// A port that hands over scripted pieces, each dated a few seconds after the
// one before, so that the dates are the pieces' own and not the moment the
// rule took them (and no piece's interval runs out while the test reads).
struct ScriptedPort {
  explicit ScriptedPort(std::deque<std::string> script, bool failing = false)
      : pieces(std::move(script)), failsWhenEmpty(failing) {}

  std::deque<std::string> pieces;
  bool failsWhenEmpty;
  std::vector<TimePoint> waitedUntil;
  TimePoint date = std::chrono::steady_clock::now();
  std::chrono::seconds step = 3s;

  // With nothing left to hand over, a live port waits out the time it was given.
  ArrivedBytes operator()(char* into, int room, TimePoint until) {
    waitedUntil.push_back(until);
    if (pieces.empty() && failsWhenEmpty) return {-1};
    if (pieces.empty()) {
      std::this_thread::sleep_until(until);
      return {0};
    }
    std::string& piece = pieces.front();
    const int taken = std::min(room, static_cast<int>(piece.size()));
    std::memcpy(into, piece.data(), static_cast<std::size_t>(taken));
    piece.erase(0, static_cast<std::size_t>(taken));
    if (piece.empty()) pieces.pop_front();
    date += step;
    return {taken, date};
  }
};

TEST(ReadByTimeouts, EndsAtTheSizeAndDatesEachPieceByItsArrival) {
  ScriptedPort port({"$GP", "RMC,1\r\n", "$GPGGA"});
  const TimePoint first = port.date + 3s;
  ReadArrivals arrivals;
  char buffer[8] = {};
  EXPECT_EQ(ReadByTimeouts(kAllSecond, buffer, 8, arrivals, std::ref(port)), 8);
  EXPECT_EQ(std::string(buffer, 8), "$GPRMC,1");
  EXPECT_EQ(arrivals.At(0), first);
  EXPECT_EQ(arrivals.At(2), first);
  EXPECT_EQ(arrivals.At(3), first + 3s);
  EXPECT_EQ(arrivals.At(7), first + 3s);
  EXPECT_EQ(arrivals.At(8), std::nullopt);
  // What the read did not want stays with the port for the next one.
  EXPECT_EQ(port.pieces.front(), "\r\n");
}

TEST(ReadByTimeouts, AFailedPortKeepsWhatCameBeforeWithoutDates) {
  ScriptedPort port({"$GPZDA,", "12"}, true);
  ReadArrivals arrivals;
  char buffer[64] = {};
  EXPECT_EQ(ReadByTimeouts(kAllSecond, buffer, 64, arrivals, std::ref(port)), -1);
  EXPECT_EQ(arrivals.ReceivedBeforeFailure(), 9);
  EXPECT_EQ(arrivals.At(0), std::nullopt);
}

// Once a byte has come, the wait is bounded by the interval after it: the
// silence that ends a burst ends the read.
TEST(ReadByTimeouts, ASilentPortEndsTheReadByTheTimeoutsWithWhatCame) {
  constexpr SerialTimeouts kShort{20ms, 0ms, 60000ms, 0ms, 0ms};
  ScriptedPort port({"$GPRMC"});
  port.step = 0s;
  ReadArrivals arrivals;
  char buffer[64] = {};
  EXPECT_EQ(ReadByTimeouts(kShort, buffer, 64, arrivals, std::ref(port)), 6);
  ASSERT_GE(port.waitedUntil.size(), 2u);
  EXPECT_EQ(port.waitedUntil[1], port.date + 20ms);
}

}  // namespace
