/*
 * Checks when and in what pieces the simulator's bytes reach the far end, and how stopping and
 * hanging up behave. A receiver starts on construction, and the test then reads lines that carry
 * arrival times. These are compared with the baud rate's arithmetic or, through ZdaSecond, with
 * the second a sentence names. The limits leave room for scheduling, so changing a rate or a kind
 * means working them out again.
 */
#include "tests/sim/running_receiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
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
  // The length is given because a plain literal would end at the NUL after "sec". The lone CR
  // inside must not end the line either.
  const std::vector<std::string> script = {std::string(478, 'x') + "\r\n", std::string("sec\0ond*\rXY\r\n", 13)};
  // Declared before the receiver and so destroyed after it, since the observer refers to both the
  // mutex and the list.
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
  // 479 gaps of ten bits at 9600 baud make about 499 ms, so the limits below are about 399 and 649
  // ms.
  const auto expectedDuration = 479 * 10 * 1'000'000us / 9600;  // first byte's arrival to the last's
  EXPECT_GT(lines[0].lastByte - lines[0].firstByte, expectedDuration * 8 / 10);
  EXPECT_LT(lines[0].lastByte - lines[0].firstByte, expectedDuration * 13 / 10);
  const auto cadence = lines[1].firstByte - lines[0].firstByte;
  EXPECT_GT(cadence, 900ms);
  EXPECT_LT(cadence, 1100ms);
  EXPECT_EQ(receiver.farEnd.ReadLine(1200ms).text, "") << "nothing after the script";

  // The list is read below without the mutex, so the observer's calls have to be over first.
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
  // No bursts are sent, so the far end gets just the two raw pieces, 9 and 5 bytes, joined into
  // one line of 14.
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
  // Ten seconds of writing, well under way once the far end holds this much.
  ASSERT_TRUE(receiver.farEnd.WaitForBytes(64 * 1024, 10s));

  const auto before = steady_clock::now();
  receiver.simulator.Stop();
  // Stop has to give up the rest of the write, not finish it.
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

// The second a ZDA names, as a moment.
system_clock::time_point ZdaSecond(const std::string& line) {
  // "$GPZDA," takes seven characters, so "$GPZDA,123456.00" gives 12, 34 and 56. The day comes
  // from the system clock, not from the sentence.
  const int hh = std::stoi(line.substr(7, 2)), mm = std::stoi(line.substr(9, 2)), ss = std::stoi(line.substr(11, 2));
  const auto day = floor<days>(system_clock::now());
  return day + hours(hh) + minutes(mm) + seconds(ss);
}

TEST(OutputDelay, EachBurstStartsTheDelayPlusItsJitterAfterItsSecond) {
  SimOptions options;
  options.baud = 115200;
  options.kinds = {nmeasim::SentenceKind::ZDA};
  options.outputDelay = 100ms;
  options.jitter = 40ms;
  RunningReceiver receiver(options);
  for (const ReceivedLine& line : receiver.farEnd.ReadLines(3)) {
    const auto late = line.firstByte - ZdaSecond(line.text);
    // Jitter goes either way: 100 - 40 gives 60 ms at the earliest and 100 + 40 gives 140 at the
    // latest, plus 50 for scheduling.
    EXPECT_GE(late, 60ms) << line.text;
    EXPECT_LT(late, 190ms) << line.text;
  }
}

// Bytes that came out of the port within 3 ms of the one before count as
// one group.
int Groups(const std::vector<system_clock::time_point>& arrivals) {
  int groups = arrivals.empty() ? 0 : 1;
  // Arrivals at 0, 1, 2, 10 and 11 ms make two groups, as only the 8 ms gap exceeds 3.
  for (std::size_t i = 1; i < arrivals.size(); ++i) groups += arrivals[i] - arrivals[i - 1] > 3ms ? 1 : 0;
  return groups;
}

// At 2400 baud a byte takes about 4.2 ms, more than the 3 ms that Groups joins, so bytes handed
// over singly stand alone. A 16-byte FIFO gives 16, 16, 16 and 7 bytes, thus four groups; a 40 ms
// timer gives about 229 / 40, or six, with one allowed either way.
TEST(Delivery, AFifoAndAUsbLatencyTimerHandTheBytesOverInGroups) {
  struct Case {
    const char* what;
    nmeasim::Delivery delivery;
    int baud;
    int fewestGroups;
    int mostGroups;
  };
  // A GSA: 55 bytes, 229 ms at 2400 baud.
  const Case cases[] = {
      {"each byte alone", {}, 2400, 20, 55},
      {"a 16-byte FIFO", {.fifoBytes = 16}, 2400, 4, 4},
      {"a 40 ms latency timer", {.latencyTimerMs = 40}, 2400, 5, 7},
  };
  for (const Case& c : cases) {
    SimOptions options;
    options.baud = c.baud;
    options.kinds = {nmeasim::SentenceKind::GSA};
    options.delivery = c.delivery;
    RunningReceiver receiver(options);
    const std::vector<system_clock::time_point> arrivals = receiver.farEnd.ReadLine().arrivals;
    ASSERT_EQ(arrivals.size(), 55u) << c.what;
    const int groups = Groups(arrivals);
    EXPECT_GE(groups, c.fewestGroups) << c.what;
    EXPECT_LE(groups, c.mostGroups) << c.what;
  }
}

// Two groups of GSV, a GSA and two time sentences at 4800 baud take 1.25 s.
TEST(OverrunBursts, FollowEachOtherAtOnceAndSkipNoSecond) {
  SimOptions options;
  options.kinds = {nmeasim::SentenceKind::ZDA, nmeasim::SentenceKind::GSV, nmeasim::SentenceKind::GSV,
                   nmeasim::SentenceKind::GSA, nmeasim::SentenceKind::RMC};
  RunningReceiver receiver(options);
  std::vector<ReceivedLine> zdas;
  ReceivedLine previous;
  while (zdas.size() < 3) {
    ReceivedLine line = receiver.farEnd.ReadLine();
    ASSERT_FALSE(line.text.empty());
    if (line.text.starts_with("$GPZDA")) {
      if (!zdas.empty()) {
        // ZDA leads the burst, so previous is the last sentence of the burst before.
        EXPECT_LT(line.firstByte - previous.lastByte, 30ms) << "no silence between bursts";
      }
      zdas.push_back(line);
    }
    previous = line;
  }
  // Each burst falls a further 0.25 s behind, yet the seconds named still advance by one.
  EXPECT_EQ(ZdaSecond(zdas[1].text) - ZdaSecond(zdas[0].text), 1s);
  EXPECT_EQ(ZdaSecond(zdas[2].text) - ZdaSecond(zdas[1].text), 1s);
}

// A receiver set to send every 2 s: its bursts name even seconds, two apart.
TEST(SlowerOutputRate, SendsABurstAtEveryNthSecondOnly) {
  SimOptions options;
  options.baud = 115200;
  options.kinds = {nmeasim::SentenceKind::ZDA};
  options.everySeconds = 2;
  RunningReceiver receiver(options);
  const std::vector<ReceivedLine> lines = receiver.farEnd.ReadLines(2);
  ASSERT_EQ(lines.size(), 2u);
  // A day has an even number of seconds, so this tests the sentence's own seconds: 56 passes, 57
  // fails.
  EXPECT_EQ(duration_cast<seconds>(ZdaSecond(lines[0].text).time_since_epoch()).count() % 2, 0) << lines[0].text;
  EXPECT_EQ(ZdaSecond(lines[1].text) - ZdaSecond(lines[0].text), 2s);
}

}  // namespace
