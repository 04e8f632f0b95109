/*
 * Checks how late a receiver's burst starts after the second its sentence names, and how a set of
 * such delays is summed up. Both clocks are set by hand: the steady clock carries the start of the
 * burst, the system clock gives the time of day, and ReceiverDelayOf joins the two.
 * SummariseDelays is tried apart from that, on plain numbers.
 */
#include "nmea/receiver_delay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;

struct DelayCase {
  const char* what;
  std::string sentence;
  TimingBasis basis;
  milliseconds burstStartSinceMidnight;  // by the system clock, on 2 July 2024
  std::optional<double> delayMs;
};

TEST(ReceiverDelayOf, IsTheBurstsStartAfterTheSecondNamed) {
  const DelayCase cases[] = {
      {"RMC", "$GPRMC,120000.00,A,5232.1,N,01324.4,E,0.0,0.0,020724,,,A*00", TimingBasis::BurstStart,
       12h + 37ms, 37.0},
      {"ZDA with a fraction", "$GPZDA,120000.25,02,07,2024,00,00*00", TimingBasis::BurstStart, 12h + 300ms, 50.0},
      {"a burst that starts before its second", "$GNRMC,120001,A*00", TimingBasis::BurstStart, 12h + 998ms, -2.0},
      {"over midnight", "$GPZDA,235959.90,01,07,2024,00,00*00", TimingBasis::BurstStart, 10ms, 110.0},
      {"timed from the sentence's end", "$GPRMC,120000.00,A*00", TimingBasis::SentenceEnd, 12h + 37ms, std::nullopt},
      {"no time", "$GPRMC,,V,,,,,,,,,,N*53", TimingBasis::BurstStart, 12h + 37ms, std::nullopt},
  };
  const auto midnight = sys_days{2024y / July / 2};
  const SteadyTime steadyNow = SteadyTime{} + hours(5);
  for (const DelayCase& c : cases) {
    // The burst began 250 ms before the two clocks were read.
    const auto systemNow = midnight + c.burstStartSinceMidnight + 250ms;
    SentenceTiming timing;
    timing.basis = c.basis;
    // Only the distance to steadyNow counts: systemNow less these 250 ms is the burst's start, so
    // 12:00:00.037 against a named 12:00:00 gives 37 ms.
    timing.secondBegan = steadyNow - 250ms;
    const std::optional<MillisecondsF> delay = ReceiverDelayOf(c.sentence, timing, steadyNow, systemNow);
    ASSERT_EQ(delay.has_value(), c.delayMs.has_value()) << c.what;
    if (delay) {
      EXPECT_NEAR(delay->count(), *c.delayMs, 0.001) << c.what;
    }
  }
}

TEST(SummariseDelays, GivesTheMedianAndTheSpreadBetweenThe5thAnd95thPercentiles) {
  std::vector<double> samples;
  for (int i = 1; i <= 20; ++i) samples.push_back(i);
  const DelayFigures figures = SummariseDelays(samples);
  // Of 20 samples the lower of the two middle ones is taken, 10 and not 10.5; the percentiles are
  // the 1st and the 19th sample.
  EXPECT_EQ(figures.median, 10);
  EXPECT_EQ(figures.spread, 19 - 1);
  EXPECT_EQ(figures.count, 20u);
}

}  // namespace
