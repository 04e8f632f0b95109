// The whole reading rule on the habits of real receivers, written down as
// arrival patterns: what each receiver sends, how its port (or gpsd) hands
// the bytes over, and what a synchronisation run takes. The run is fed what
// has arrived every 20 ms, as reads would bring it, and asked each time.
#include "nmea/build_date.h"
#include "nmea/named_time_of_day.h"
#include "nmea/relay_pace.h"
#include "nmea/sync_stream.h"
#include "tests/nmea/receiver_arrivals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using namespace arrivals;

// What a receiver sends for the epoch `t` s after 12:35:00.
using BurstOf = std::function<std::vector<std::string>(double t)>;

struct Receiver {
  PortModel port;
  BurstOf burst;
  double epochsPerSecond = 1;
  // The first epoch begins this long after the run began listening.
  double firstEpochMs = 300;
  // The receiver starts each burst this long after its epoch began.
  double delayMs = 37;
  // A pause after each piece of a burst, where the receiver makes one.
  std::function<std::vector<double>(double t)> pauses;
  // What another source sends between the bursts: the pieces and when they
  // start, relative to the burst that follows them.
  std::vector<std::string> before;
  double beforeStartsMs = 0;  // after the burst's own start (negative: before it)
  std::vector<double> jitterMs;
  // The speed gpsd reports for the receiver: its own by default; none for a
  // pseudo-terminal or a network source, whose speed says nothing.
  std::optional<int> gpsdReports;
  bool gpsdSourceIsAPort = true;
};

struct Outcome {
  std::optional<FoundBurst> found;
  // The found dating minus when the burst of the epoch it names began, had
  // the receiver not jittered.
  double errorMs = NAN;
  double tookMs = NAN;
  SyncFailure seen;
};

constexpr int kEpochs = 12;

double InMs(nanoseconds span) { return duration<double, std::milli>(span).count(); }

double NominalStartMs(const Receiver& receiver, int k) {
  return receiver.firstEpochMs + 1000.0 * k / receiver.epochsPerSecond + receiver.delayMs;
}

Outcome Listen(const Receiver& receiver, const std::string& kind = "$GPRMC", double listenFromMs = 0) {
  std::vector<SentBurst> sent;
  for (int k = 0; k < kEpochs; ++k) {
    const double t = k / receiver.epochsPerSecond;
    const double jitter = k < static_cast<int>(receiver.jitterMs.size()) ? receiver.jitterMs[k] : 0;
    const double start = NominalStartMs(receiver, k) + jitter - listenFromMs;
    if (!receiver.before.empty()) sent.push_back({receiver.before, start + receiver.beforeStartsMs, {}});
    sent.push_back({receiver.burst(t), start, receiver.pauses ? receiver.pauses(t) : std::vector<double>{}});
  }
  const ReceivedStream all = Receive(sent, receiver.port);
  const nanoseconds byteTime = ByteTime(LineParams{receiver.port.baud, std::nullopt, std::nullopt, std::nullopt});
  std::optional<LineParams> reported;
  if (receiver.gpsdSourceIsAPort) reported = LineParams{receiver.gpsdReports.value_or(receiver.port.baud), std::nullopt, std::nullopt, std::nullopt};

  Outcome outcome;
  SyncStream run(kind, kBuildDate, kListening);
  RelayPaceOfRun relayPace;
  std::size_t given = 0;
  for (double now = 20; now < 12000; now += 20) {
    const SteadyTime at = kListening + Ms(now);
    std::vector<ArrivedPiece> pieces;
    const std::size_t from = given == 0 ? 0 : all.pieces[given - 1].end;
    while (given < all.pieces.size() && all.pieces[given].at <= at) {
      pieces.push_back({all.pieces[given].end - from, all.pieces[given].at});
      ++given;
    }
    if (!pieces.empty()) {
      run.Add(std::string_view(all.bytes).substr(from, pieces.back().end), pieces, outcome.seen);
    }
    const LinePace pace =
        receiver.port.throughGpsd ? relayPace.Of(run.Received(), reported) : LinePace{byteTime, false, 1};
    outcome.found = run.Choose(pace, at, given == all.pieces.size(), outcome.seen);
    if (outcome.found) {
      outcome.tookMs = now;
      break;
    }
  }
  if (!outcome.found) return outcome;
  const double named =
      duration<double, std::milli>(NamedTimeOfDay(outcome.found->sentence)->SinceMidnight()).count() -
      (12 * 3600 + 35 * 60) * 1000.0;
  const int k = static_cast<int>(std::lround(named * receiver.epochsPerSecond / 1000.0));
  const SteadyTime truth = kListening + Ms(NominalStartMs(receiver, k) - listenFromMs);
  outcome.errorMs = duration<double, std::milli>(outcome.found->timing.secondBegan - truth).count();
  return outcome;
}

// What ordinary receivers send: fix sentences, satellites, the time.
std::vector<std::string> ZdaLast(double t) {
  const std::string time = TimeField(t);
  return {Gga(time), Gsa(), Gsv(1), Gsv(2), Gsv(3), Rmc(time), Zda(time)};
}
std::vector<std::string> RmcLast(double t) {
  const std::string time = TimeField(t);
  return {Gga(time), Gsa(), Gsv(1), Gsv(2), Gsv(3), Zda(time), Rmc(time)};
}
std::vector<std::string> RmcAndGga(double t) { return {Rmc(TimeField(t)), Gga(TimeField(t))}; }

Receiver At(int baud, BurstOf burst) {
  Receiver receiver;
  receiver.port.baud = baud;
  receiver.burst = std::move(burst);
  return receiver;
}

struct HabitCase {
  const char* habit;
  Receiver receiver;
  std::string kind = "$GPRMC";
};

// Each habit dated exactly: from the start of the burst the taken sentence
// names, to the microsecond, whatever the habit.
TEST(SyncStream, DatesEachReceiversHabitFromItsBurstsStart) {
  std::vector<HabitCase> cases;
  cases.push_back({"one burst a second, the time sentence last, 4800 baud", At(4800, RmcLast)});
  cases.push_back({"the time sentence first", At(4800, [](double t) {
                     return std::vector<std::string>{Rmc(TimeField(t)), Gga(TimeField(t)), Gsa(), Gsv(1)};
                   })});
  {
    Receiver twice = At(38400, ZdaLast);
    twice.epochsPerSecond = 2;
    cases.push_back({"two bursts a second, each naming its own epoch", twice});
    Receiver five = At(38400, RmcAndGga);
    five.epochsPerSecond = 5;
    cases.push_back({"five bursts a second", five});
    Receiver ten = At(115200, RmcAndGga);
    ten.epochsPerSecond = 10;
    cases.push_back({"ten bursts a second", ten});
  }
  cases.push_back({"a long text sentence, then the time sentence ends the burst", At(9600, [](double t) {
                     return std::vector<std::string>{Txt(193), Rmc(TimeField(t))};
                   })});
  {
    Receiver pausing = At(9600, [](double t) {
      const std::string time = TimeField(t);
      return std::vector<std::string>{Gga(time), Gsa(), Gsv(1), Zda(time), Rmc(time)};
    });
    pausing.pauses = [](double) { return std::vector<double>{0, 60, 0, 0, 0}; };
    cases.push_back({"a pause of 60 ms inside the burst, before its time sentences", pausing});
  }
  cases.push_back({"a u-blox binary frame opens the burst", At(9600, [](double t) {
                     return std::vector<std::string>{Ubx(92), Gga(TimeField(t)), Rmc(TimeField(t))};
                   })});
  cases.push_back({"an AIS unit's own position opens the burst", At(38400, [](double t) {
                     return std::vector<std::string>{Aivdo(), Rmc(TimeField(t)), Gga(TimeField(t))};
                   })});
  {
    Receiver ais = At(38400, RmcAndGga);
    ais.before = {Aivdm()};
    ais.beforeStartsMs = -static_cast<double>(Aivdm().size()) * 10.0 / 38.4;
    cases.push_back({"another vessel's report comes just before the burst", ais});
  }
  {
    Receiver fifo = At(4800, RmcLast);
    fifo.port.handOver = 16;
    cases.push_back({"a UART that hands over 16 bytes at a time", fifo});
  }
  for (const std::size_t group : {std::size_t{1}, std::size_t{8}, std::size_t{16}}) {
    Receiver relayed = At(4800, RmcLast);
    relayed.port.throughGpsd = true;
    relayed.port.handOver = group;
    cases.push_back({group == 1 ? "through gpsd, each byte handed over as it came"
                     : group == 8 ? "through gpsd, a UART that hands over 8 bytes at a time"
                                  : "through gpsd, a UART that hands over 16 bytes at a time",
                     relayed});
  }
  {
    Receiver split = At(38400, ZdaLast);
    split.port.throughGpsd = true;
    split.port.handOver = 16;
    split.port.linesInTwoPieces = true;
    cases.push_back({"through gpsd, 16 bytes at a time, each line read in two pieces", split});
    Receiver late = At(9600, ZdaLast);
    late.port.throughGpsd = true;
    late.port.handOver = 16;
    late.port.secondLineLateMs = 30;
    cases.push_back({"through gpsd, 16 bytes at a time, a line handed on late", late});
  }
  {
    Receiver pty = At(4800, ZdaLast);
    pty.port.throughGpsd = true;
    pty.gpsdSourceIsAPort = false;
    cases.push_back({"through gpsd on a pseudo-terminal, whose speed is not the pace", pty});
  }
  {
    Receiver tail = At(9600, [](double t) {
      return std::vector<std::string>{Rmc(TimeField(t)), Gga(TimeField(t)), Gsv(1), Gsv(2), Gsv(3)};
    });
    tail.pauses = [](double) { return std::vector<double>{0, 60, 0, 0, 0}; };
    cases.push_back({"satellites in view after a pause, at the burst's end", tail});
  }
  {
    Receiver stale = At(9600, [](double t) {
      return std::vector<std::string>{Rmc(TimeField(t - 1)), Gga(TimeField(t)), Zda(TimeField(t))};
    });
    cases.push_back({"a stale RMC first; the ZDA of the burst's own epoch taken", stale, "$GPZDA"});
  }

  for (const HabitCase& c : cases) {
    SCOPED_TRACE(c.habit);
    const Outcome outcome = Listen(c.receiver, c.kind);
    ASSERT_TRUE(outcome.found);
    EXPECT_EQ(outcome.found->timing.basis, TimingBasis::BurstStart);
    EXPECT_EQ(outcome.found->timing.mayBeLateBy, nanoseconds::zero());
    EXPECT_NEAR(outcome.errorMs, 0, 0.001) << outcome.found->sentence;
    EXPECT_EQ(outcome.found->burstsCompared, kBurstsCompared);
  }
}

// Where the bytes cannot show when a burst began, the sentence is still
// taken, never early, and says by how much it may be late.
TEST(SyncStream, SaysHowLateItMayBeWhereTheBytesCannotShowTheBurstsStart) {
  // At 4800 baud a burst of 480 bytes leaves no silence before the next.
  Receiver full = At(4800, [](double t) {
    const std::string time = TimeField(t);
    return std::vector<std::string>{Gga(time), Gsa(), Gsv(1), Gsv(2), Gsv(3), Gsv(1), Gsv(2), Zda(time), Rmc(time)};
  });
  const Outcome fills = Listen(full);
  ASSERT_TRUE(fills.found);
  EXPECT_EQ(fills.found->timing.basis, TimingBasis::SentenceEnd);
  EXPECT_GE(fills.errorMs, 0);
  EXPECT_LE(fills.errorMs, InMs(fills.found->timing.mayBeLateBy));

  // A binary frame after a silence, then a pause, then the burst's sentences:
  // the frame may have been the burst's first bytes.
  Receiver head = At(9600, [](double t) {
    return std::vector<std::string>{Ubx(60), Rmc(TimeField(t)), Gga(TimeField(t))};
  });
  head.pauses = [](double) { return std::vector<double>{80, 0, 0}; };
  const Outcome doubtful = Listen(head);
  ASSERT_TRUE(doubtful.found);
  EXPECT_EQ(doubtful.found->timing.basis, TimingBasis::BurstStart);
  EXPECT_NEAR(doubtful.errorMs, InMs(doubtful.found->timing.mayBeLateBy), 0.001)
      << "late by as much as it says it may be";

  // Through gpsd from a network source that passes a burst's lines on in a
  // clump or two, nothing can be dated back.
  Receiver clumped = At(4800, ZdaLast);
  clumped.port.throughGpsd = true;
  clumped.port.handOver = 400;
  clumped.gpsdSourceIsAPort = false;
  const Outcome clumps = Listen(clumped);
  ASSERT_TRUE(clumps.found);
  EXPECT_EQ(clumps.found->timing.basis, TimingBasis::SentenceEnd);
  EXPECT_EQ(clumps.found->timing.mayBeLateBy, kLongestBurst);
  EXPECT_GE(clumps.errorMs, 0);
}

// Behind gpsd, a USB adapter's latency timer hands the bytes over at its
// ticks, not by their count: no FIFO's grouping fits, and a burst is dated
// late by less than a tick at the port's speed, never early. On a
// pseudo-terminal, which has no speed of its own, it may be timed from its
// sentence's end, and says so.
TEST(SyncStream, ThroughGpsdBehindALatencyTimerIsNeverEarly) {
  for (const int baud : {4800, 9600, 38400}) {
    for (const double originMs : {0.0, 5.0, 11.0}) {
      for (const bool speedReported : {true, false}) {
        SCOPED_TRACE(std::to_string(baud) + " baud, ticks from " + std::to_string(originMs) + " ms" +
                     (speedReported ? "" : ", on a pseudo-terminal"));
        Receiver usb = At(baud, ZdaLast);
        usb.port.throughGpsd = true;
        usb.port.latencyTimerMs = 16;
        usb.port.latencyTickOriginMs = originMs;
        usb.gpsdSourceIsAPort = speedReported;
        const Outcome outcome = Listen(usb);
        ASSERT_TRUE(outcome.found);
        EXPECT_GE(outcome.errorMs, -0.001) << "never early";
        if (speedReported) {
          EXPECT_EQ(outcome.found->timing.basis, TimingBasis::BurstStart);
        }
        if (outcome.found->timing.basis == TimingBasis::BurstStart) {
          EXPECT_LT(outcome.errorMs, usb.port.latencyTimerMs) << "late by less than a tick";
        } else {
          EXPECT_LE(outcome.errorMs, InMs(outcome.found->timing.mayBeLateBy)) << "late by no more than it says";
        }
      }
    }
  }
}

TEST(SyncStream, PassesOverABurstItBeganListeningInsideForTheNextOnes) {
  const Receiver receiver = At(4800, RmcLast);
  // The first burst began 200 ms before the run listened.
  const Outcome outcome = Listen(receiver, "$GPRMC", 537);
  ASSERT_TRUE(outcome.found);
  EXPECT_EQ(outcome.found->timing.basis, TimingBasis::BurstStart);
  EXPECT_NEAR(outcome.errorMs, 0, 0.001);
  EXPECT_NE(outcome.found->sentence.substr(7, 6), "123500") << "the burst heard in part is not compared";
}

TEST(SyncStream, UsesALoneTrueTime) {
  // A receiver that loses its fix after its first burst.
  Receiver losing = At(4800, [](double t) {
    return t < 0.5 ? RmcLast(t) : std::vector<std::string>{Gga(TimeField(t)), VoidRmc()};
  });
  const Outcome outcome = Listen(losing);
  ASSERT_TRUE(outcome.found);
  EXPECT_NEAR(outcome.errorMs, 0, 0.001);
  EXPECT_EQ(outcome.found->burstsCompared, 1u);
  EXPECT_GT(outcome.seen.passedOver, 0);
}

TEST(SyncStream, DoesNotTakeASentenceThatNamesAnotherTimeThanItsBurst) {
  // The ZDA runs two seconds ahead of the rest of its burst.
  Receiver ahead = At(9600, [](double t) {
    return std::vector<std::string>{Rmc(TimeField(t)), Gga(TimeField(t)), Zda(TimeField(t + 2))};
  });
  const Outcome zda = Listen(ahead, "$GPZDA");
  EXPECT_FALSE(zda.found);
  EXPECT_GT(zda.seen.notBurstsOwn, 0);
  EXPECT_EQ(zda.seen.namedNotOwn - zda.seen.burstsOwn, seconds(2));

  const Outcome rmc = Listen(ahead, "$GPRMC");
  ASSERT_TRUE(rmc.found);
  EXPECT_NEAR(rmc.errorMs, 0, 0.001);
  EXPECT_TRUE(rmc.found->timing.timeSentencesDisagree);
}

// A relay that kept the receiver's bytes while nothing read the port hands
// them over as the run begins: their sentences name seconds past. None of
// them is taken, whether they come at once or at the line's pace, and the
// reads that drain them hear nothing of the receiver now; the bursts heard
// live after them are dated as ever.
TEST(SyncStream, TakesNothingThatWaitedInABufferAndDatesTheLiveBurstsAfterIt) {
  for (const bool atLinePace : {false, true}) {
    SCOPED_TRACE(atLinePace ? "drained at the line's pace" : "drained at once");
    Receiver relayed = At(9600, ZdaLast);
    relayed.firstEpochMs = -2700;  // three bursts before the run listened
    relayed.port.backlogMs = 3000;
    relayed.port.backlogAtLinePace = atLinePace;
    const Outcome outcome = Listen(relayed);
    ASSERT_TRUE(outcome.found);
    EXPECT_EQ(outcome.found->timing.basis, TimingBasis::BurstStart);
    EXPECT_NEAR(outcome.errorMs, 0, 0.001) << outcome.found->sentence;
    EXPECT_GE(outcome.found->sentence.substr(7, 6), "123503") << "a live burst";

    // Where the reads end inside the backlog, nothing is taken, and why is
    // told.
    const ReceivedStream all = Receive({{ZdaLast(0), -2700, {}}, {ZdaLast(1), -1700, {}}, {ZdaLast(2), -700, {}}},
                                       relayed.port);
    SyncStream run("$GPRMC", kBuildDate, kListening);
    SyncFailure seen;
    std::vector<ArrivedPiece> pieces = all.pieces;
    run.Add(all.bytes, pieces, seen);
    const LinePace pace{ByteTime(LineParams{9600, std::nullopt, std::nullopt, std::nullopt}), false, 1};
    EXPECT_FALSE(run.Choose(pace, all.pieces.back().at, true, seen));
    EXPECT_TRUE(run.DrainingABacklog());
    EXPECT_EQ(seen.waited, 3);
  }
}

// A receiver whose start jitters evenly either way: the median of three
// bursts' datings is as often early as late, so a synchronisation is right
// on average and a calibration that measures the same median agrees.
TEST(SyncStream, IsUnbiasedUnderSymmetricJitterAndOutvotesABurstHandedOverLate) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-10, 10);
  std::vector<double> errors;
  for (int run = 0; run < 300; ++run) {
    Receiver receiver = At(9600, RmcLast);
    for (int k = 0; k < kEpochs; ++k) receiver.jitterMs.push_back(jitter(random));
    const Outcome outcome = Listen(receiver);
    ASSERT_TRUE(outcome.found);
    errors.push_back(outcome.errorMs);
  }
  std::sort(errors.begin(), errors.end());
  EXPECT_NEAR(errors[errors.size() / 2], 0, 1.0);

  // The second of the three bursts handed over 300 ms late as a whole.
  Receiver receiver = At(9600, RmcLast);
  receiver.jitterMs = {0, 0, 300, 0, 0};
  const Outcome outcome = Listen(receiver);
  ASSERT_TRUE(outcome.found);
  EXPECT_NEAR(outcome.errorMs, 0, 0.001);
}

// A feed hands each dated burst up once, as soon as the next has begun, and
// keeps no more of the stream than the last bursts, however long it runs.
TEST(SyncStream, HandsAFeedEachDatedBurstOnceAndKeepsTheStreamShort) {
  Receiver receiver = At(9600, RmcLast);
  constexpr int kBursts = 60;
  std::vector<SentBurst> sent;
  for (int k = 0; k < kBursts; ++k) {
    sent.push_back({receiver.burst(k), NominalStartMs(receiver, k), {}});
  }
  const ReceivedStream all = Receive(sent, receiver.port);
  const LinePace pace{ByteTime(LineParams{9600, std::nullopt, std::nullopt, std::nullopt}), false, 1};
  SyncStream feed("$GPRMC", kBuildDate, kListening);
  SyncFailure seen;
  std::vector<FoundBurst> handed;
  std::size_t longest = 0;
  std::size_t from = 0;
  for (const ArrivedPiece& piece : all.pieces) {
    feed.Add(std::string_view(all.bytes).substr(from, piece.end - from), {{piece.end - from, piece.at}}, seen);
    from = piece.end;
    for (FoundBurst& found : feed.TakeDatedBursts(pace, seen)) handed.push_back(std::move(found));
    longest = std::max(longest, feed.Received().bytes.size());
  }
  // Every burst but the last, which might go on.
  ASSERT_EQ(handed.size(), static_cast<std::size_t>(kBursts - 1));
  for (std::size_t k = 0; k < handed.size(); ++k) {
    EXPECT_EQ(handed[k].sentence, Rmc(TimeField(static_cast<double>(k))).substr(0, handed[k].sentence.size()));
    EXPECT_EQ(handed[k].timing.basis, TimingBasis::BurstStart);
    EXPECT_NEAR(InMs(handed[k].timing.secondBegan - kListening), NominalStartMs(receiver, static_cast<int>(k)), 0.001);
  }
  const std::size_t burstBytes = all.bytes.size() / kBursts;
  EXPECT_LE(longest, 4 * burstBytes) << "the stream kept grows with the bursts";
}

}  // namespace
