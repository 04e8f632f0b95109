// The operating system's clock refusing a synchronisation. This process may
// hold the right to set the clock, so the synchronisation runs in a child
// that has given up every capability and any way to gain one, and proved it,
// and that stops before any setting when it cannot prove it.
#include "platform/settable_clock_range.h"
#include "platform/system_clock.h"
#include "sim/sentence_builder.h"
#include "sync/time_sync.h"
#include "tests/support/without_clock_right.h"

#include <time.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

struct ChildReport {
  int result = -1;
  bool textsReplaced = false;
  std::int64_t clockStepMilliseconds = 0;
};

std::int64_t Milliseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// How far the real clock stands from the steady one; a step of the real
// clock changes it by the step.
std::int64_t RealClockOffset() {
  return Milliseconds(CLOCK_REALTIME) - Milliseconds(CLOCK_MONOTONIC);
}

// An RMC time six hours from the real clock's, without a date.
std::string RmcSixHoursAway() {
  const time_t sixHoursOn = time(nullptr) + 6 * 3600;
  struct tm utc {};
  gmtime_r(&sixHoursOn, &utc);
  char hhmmss[16];
  std::strftime(hhmmss, sizeof hhmmss, "%H%M%S", &utc);
  const std::string framed =
      nmeasim::BuildSentence({"GPRMC", hhmmss, "A", "4807.038", "N", "01131.000", "E", "", "", "", "", ""});
  return framed.substr(0, framed.size() - 2);
}

void SynchronizeOnTheRealClock(ChildReport& report) {
  InstallClockBackend(nullptr);
  const std::int64_t offsetBefore = RealClockOffset();
  FoundBurst found;
  found.sentence = RmcSixHoursAway();
  found.checksumValid = true;
  found.timing.basis = TimingBasis::BurstStart;
  found.timing.secondBegan = std::chrono::steady_clock::now();
  CTimeSync timeSync;
  report.result = timeSync.Synchronize(found, ZDA_PLAIN, false, 0);
  report.textsReplaced = !timeSync.GetTimeBefore().empty() && !timeSync.GetTimeAfter().empty();
  report.clockStepMilliseconds = RealClockOffset() - offsetBefore;
}

TEST(RealClock, RefusesASynchronisationWithoutTheRightToSetIt) {
  const std::optional<ChildReport> report = RunWithoutTheRight(SynchronizeOnTheRealClock);
  ASSERT_TRUE(report) << "the child kept a capability and set nothing";
  EXPECT_EQ(report->result, SYNC_SET_TIME_ERROR);
  EXPECT_TRUE(report->textsReplaced);
  // A step would be six hours; what remains is the clock's ordinary drift.
  EXPECT_LT(std::llabs(report->clockStepMilliseconds), 1000);
}

// The seconds just outside and just inside the settable range, and the
// error clock_settime gives for each.
struct RangeProbes {
  std::int64_t seconds[4];
  int errors[4];
};

RangeProbes Probes() {
  const SettableClockRange range = SystemSettableClockRange();
  const std::int64_t latest = std::chrono::floor<std::chrono::seconds>(range.latest.time_since_epoch()).count();
  const std::int64_t earliest = std::chrono::ceil<std::chrono::seconds>(range.earliest.time_since_epoch()).count();
  return {{earliest - 1, earliest, latest, latest + 1}, {}};
}

void ProbeTheRange(RangeProbes& probes) {
  probes = Probes();
  for (int i = 0; i < 4; ++i) {
    const timespec target{static_cast<time_t>(probes.seconds[i]), 0};
    probes.errors[i] = clock_settime(CLOCK_REALTIME, &target) == 0 ? 0 : errno;
  }
}

// Linux judges a setting's range before it asks for the right: a child
// without the right learns from the error which moments the clock would take
// (EPERM) and which it refuses whoever asks (EINVAL), and sets nothing.
TEST(RealClock, TakesExactlyTheSettableRange) {
  const std::optional<RangeProbes> probes = RunWithoutTheRight(ProbeTheRange);
  ASSERT_TRUE(probes) << "the child kept a capability and tried nothing";
  EXPECT_EQ(probes->errors[0], EINVAL) << "a second before the earliest";
  EXPECT_EQ(probes->errors[1], EPERM) << "the earliest";
  EXPECT_EQ(probes->errors[2], EPERM) << "the latest";
  EXPECT_EQ(probes->errors[3], EINVAL) << "a second after the latest";
}

}  // namespace
