#include "tests/sim/running_receiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono;
using nmeasim::SimOptions;

namespace {

struct Observed {
  std::string piece;
  system_clock::time_point lastByteWritten;
};

// The first burst is long enough to show the pace: 480 bytes at 9600 baud.
TEST(ScriptedBursts, GoOutExactlyAtTheBaudRateOneASecondAndTheObserverSeesEach) {
  const std::vector<std::string> script = {std::string(478, 'x') + "\r\n", std::string("sec\0ond*\rXY\r\n", 13)};
  std::mutex mutex;
  std::vector<Observed> observed;
  SimOptions options;
  options.baud = 9600;
  options.script = script;
  options.observer = [&](const std::string& piece, system_clock::time_point at) {
    const std::lock_guard lock(mutex);
    observed.push_back({piece, at});
  };
  RunningReceiver receiver(options);

  const std::vector<ReceivedLine> lines = receiver.farEnd.ReadLines(2);
  EXPECT_EQ(lines[0].text, script[0]);
  EXPECT_EQ(lines[1].text, script[1]);
  const auto expectedDuration = 479 * 10 * 1'000'000us / 9600;  // first byte's arrival to the last's
  EXPECT_GT(lines[0].lastByte - lines[0].firstByte, expectedDuration * 8 / 10);
  EXPECT_LT(lines[0].lastByte - lines[0].firstByte, expectedDuration * 13 / 10);
  const auto cadence = lines[1].firstByte - lines[0].firstByte;
  EXPECT_GT(cadence, 900ms);
  EXPECT_LT(cadence, 1100ms);
  EXPECT_EQ(receiver.farEnd.ReadLine(1200ms).text, "") << "nothing after the script";

  receiver.simulator.Stop();
  ASSERT_EQ(observed.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(observed[i].piece, script[i]);
    EXPECT_LT(abs(observed[i].lastByteWritten - lines[i].lastByte), 50ms);
  }
}

TEST(RawWrites, GoOutRightAwayAndExactlyInSilence) {
  SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  RunningReceiver receiver(options);

  const auto before = system_clock::now();
  receiver.simulator.WriteRaw("$GPZDA,12");
  receiver.simulator.WriteRaw(std::string("34\0\r\n", 5));
  const ReceivedLine line = receiver.farEnd.ReadLine();
  EXPECT_EQ(line.text, std::string("$GPZDA,1234\0\r\n", 14));
  EXPECT_LT(line.firstByte - before, 200ms) << "not held back to a second boundary";
}

TEST(Stop, ReturnsPromptlyWhileAListenerLetsTheBufferFill) {
  SimOptions options;
  options.baud = 4'000'000;  // fills the far end's buffer within a few tens of ms
  options.faults.silent = true;
  RunningReceiver receiver(options);
  receiver.simulator.WriteRaw(std::string(4'000'000, 'x'));
  std::this_thread::sleep_for(300ms);

  const auto before = steady_clock::now();
  receiver.simulator.Stop();
  EXPECT_LT(steady_clock::now() - before, 250ms);
}

TEST(HangUp, TheFarEndSeesItAfterTheBurstsBefore) {
  SimOptions options;
  options.baud = 115200;
  options.kinds = {nmeasim::SentenceKind::ZDA};
  options.faults.hangUpAfterSeconds = 1;
  RunningReceiver receiver(options);

  EXPECT_TRUE(receiver.farEnd.ReadLine().text.starts_with("$GPZDA,"));
  EXPECT_TRUE(receiver.farEnd.WaitForHangUp(3s));
}

}  // namespace
