// Which found sentence sets the clock, and when a run listens on, on found
// sentences built by hand.
#include "nmea/burst_choice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Each time in the tables is milliseconds after this moment.
const SteadyTime kListening = SteadyTime{} + hours(1);
// The double lets a row name fractions of a millisecond; the cast cuts what is left below a
// nanosecond.
SteadyTime At(double ms) { return kListening + duration_cast<nanoseconds>(duration<double, std::milli>(ms)); }

// An RMC naming 12:34:`second`, whose burst began at `beganMs`.
TimedSentence WellDated(int second, double beganMs) {
  // `second` is written without padding, so it must lie between 10 and 59 to keep the time field
  // at six digits before the point.
  return {"$GPRMC,1234" + std::to_string(second) + ".00,A,,,,,,,161226,,", {TimingBasis::BurstStart, At(beganMs)}};
}
// The same text as WellDated, but its time is when the CR came, which says nothing of how long
// before that the burst began.
TimedSentence FromItsEnd(int second, double crMs) {
  return {"$GPRMC,1234" + std::to_string(second) + ".00,A,,,,,,,161226,,", {TimingBasis::SentenceEnd, At(crMs)}};
}

struct ChoiceCase {
  const char* what;
  std::vector<TimedSentence> found;
  double nowMs;
  std::optional<double> firstHeardMs;
  bool stillSending;
  // A length of time, not a moment: it goes into Listening without kListening added.
  double nextReadMs;
  bool lastChance;
  // Index into `found`; empty means that nothing is taken yet and the run listens on.
  std::optional<std::size_t> taken;
  // Last and with a default, so that rows without such a burst can leave it out.
  std::optional<double> latestBurstMs = std::nullopt;
};

// Bursts are compared by arrival against the second they name. With 11 at 920 ms, 12 at 1037 and
// 13 at 2038, the second comes 117 ms after the first yet names a second more, so it is 883 ms
// less delayed; the third is 1 ms more delayed than the second, so index 1 wins.
TEST(ChooseTimedSentence, TakesTheLeastDelayedBurstAndTheSentenceEndLast) {
  // The rows with a latest burst put the end of the listening time between 2040 and 2600 ms. At
  // 2600 the burst begun at 2040 is 560 ms old and still waited for; at 3100 it is 1060 ms old and
  // the sentence timed from its end is taken.
  const ChoiceCase cases[] = {
      {"nothing found yet", {}, 500, 10, true, 500, false, std::nullopt},
      {"nothing found at the last chance", {}, 500, 10, true, 500, true, std::nullopt},
      {"a sentence timed from its end, early in the listening", {FromItsEnd(10, 140)}, 600, 0, true, 500, false,
       std::nullopt},
      {"a sentence timed from its end once the listening time is over", {FromItsEnd(10, 140)}, 2600, 0, true, 500,
       false, 0},
      {"a burst begun after a silence within the listening time is heard out", {FromItsEnd(10, 140)}, 2600, 0,
       true, 500, false, std::nullopt, 2040},
      {"until it is a burst's length old", {FromItsEnd(10, 140)}, 3100, 0, true, 500, false, 0, 2040},
      {"not one begun after the listening time", {FromItsEnd(10, 140)}, 2700, 0, true, 500, false, 0, 2600},
      {"timed from its end at the last chance", {FromItsEnd(10, 140)}, 900, 0, false, 500, true, 0},
      {"a receiver quiet for a second still gets its listening time", {FromItsEnd(10, 140)}, 1900, 0, false,
       1000, false, std::nullopt},
      {"a well-dated burst after one timed from its end", {FromItsEnd(10, 140), WellDated(11, 1020)}, 3100, 20,
       true, 3800, false, 1},
      {"the first thing heard was the burst: the next ones are waited for all the same", {WellDated(11, 300)}, 900,
       302, true, 500, false, std::nullopt},
      {"the first thing heard, handed over late, loses to a prompt later burst",
       {WellDated(11, 340), WellDated(12, 1300)}, 2600, 342, true, 500, false, 1},
      {"a late hand-over, dated by its arrival, gives way to the next bursts at the line's pace",
       {WellDated(11, 920), WellDated(12, 1037), WellDated(13, 2038)}, 2400, 922, true, 500, false, 1},
      {"the receiver fell quiet after its burst", {WellDated(11, 300)}, 1400, 100, false, 1000, false, 0},
      {"a receiver sending on: the next bursts are waited for", {WellDated(11, 300)}, 900, 100, true, 500, false,
       std::nullopt},
      {"not when the next read would end too late", {WellDated(11, 300)}, 900, 100, true, 2000, false, 0},
      {"the least delayed of three", {WellDated(11, 300), WellDated(12, 1297), WellDated(13, 2301)}, 2600, 100, true,
       500, false, 1},
      {"only three are compared", {WellDated(11, 300), WellDated(12, 1299), WellDated(13, 2300), WellDated(14, 3200)},
       3600, 100, true, 500, false, 1},
      {"a dropped second between two bursts", {WellDated(11, 300), WellDated(13, 2290)}, 2600, 100, true, 500, false,
       1},
      {"a later burst dated later is not taken", {WellDated(11, 300), WellDated(12, 1310)}, 2900, 100, true, 500,
       false, 0},
  };
  for (const ChoiceCase& c : cases) {
    // The initialisers go by position. The two optional moments start empty and are filled below,
    // because a row's optional milliseconds must first be turned into a time.
    Listening listening{kListening,    At(c.nowMs), std::nullopt,
                        c.stillSending, duration_cast<nanoseconds>(duration<double, std::milli>(c.nextReadMs)),
                        c.lastChance,   std::nullopt};
    if (c.firstHeardMs) listening.firstHeard = At(*c.firstHeardMs);
    if (c.latestBurstMs) listening.latestBurstStart = At(*c.latestBurstMs);
    EXPECT_EQ(ChooseTimedSentence(c.found, listening).taken, c.taken) << c.what;
  }
}

// The second burst comes 990 ms after the first and names the next second, so it is 10 ms less
// delayed. By time of day alone it would seem to name a moment 86399 seconds earlier, and the
// first would win.
TEST(ChooseTimedSentence, ComparesBurstsAcrossMidnight) {
  const std::vector<TimedSentence> found = {
      {"$GPZDA,235959.00,31,12,2026,00,00", {TimingBasis::BurstStart, At(300)}},
      {"$GPZDA,000000.00,01,01,2027,00,00", {TimingBasis::BurstStart, At(1290)}},
  };
  Listening listening{kListening, At(2600), At(100), true, milliseconds(500), false, std::nullopt};
  EXPECT_EQ(ChooseTimedSentence(found, listening).taken, 1u);
}

}  // namespace
