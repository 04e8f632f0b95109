// The operating system's clock refusing a synchronisation. This process may
// hold the right to set the clock, so the synchronisation runs in a child
// that has given up every capability first and proved it, and that stops
// before any setting when it cannot prove it.
#include "nmea/time_sync.h"
#include "platform/system_clock.h"
#include "tests/clock/sync_over_line.h"
#include "tools/nmea-sim/sentence_builder.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct ChildReport {
  bool rightDropped = false;
  int result = -1;
  bool textsReplaced = false;
  std::int64_t clockStepMilliseconds = 0;
};

std::uint64_t EffectiveCapabilities() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("CapEff:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 16);
  }
  return ~std::uint64_t{0};
}

void DropAllCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  syscall(SYS_capset, &header, data);
}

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

// An RMC time six hours from the real clock's.
std::string RmcSixHoursAway() {
  const time_t sixHoursOn = time(nullptr) + 6 * 3600;
  struct tm utc {};
  gmtime_r(&sixHoursOn, &utc);
  char hhmmss[16];
  std::strftime(hhmmss, sizeof hhmmss, "%H%M%S", &utc);
  const std::string framed = nmeasim::BuildSentence({"GPRMC", hhmmss, "A", "4807.038", "N", "01131.000", "E"});
  return framed.substr(0, framed.size() - 2);
}

[[noreturn]] void SynchronizeWithoutTheRight(int reportPipe) {
  ChildReport report;
  DropAllCapabilities();
  report.rightDropped = EffectiveCapabilities() == 0;
  if (report.rightDropped) {
    InstallClockBackend(nullptr);
    const std::int64_t offsetBefore = RealClockOffset();
    CSyncOverLine line;
    CTimeSync timeSync;
    report.result = line.Synchronize(timeSync, "$GPRMC", RmcSixHoursAway(), ZDA_PLAIN);
    report.textsReplaced = !timeSync.GetTimeBefore().empty() && !timeSync.GetTimeAfter().empty();
    report.clockStepMilliseconds = RealClockOffset() - offsetBefore;
  }
  const bool reported = write(reportPipe, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  _exit(reported ? 0 : 1);
}

TEST(RealClock, RefusesASynchronisationWithoutTheRightToSetIt) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    SynchronizeWithoutTheRight(pipeEnds[1]);
  }
  close(pipeEnds[1]);
  ChildReport report;
  const ssize_t received = read(pipeEnds[0], &report, sizeof report);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof report));

  ASSERT_TRUE(report.rightDropped) << "the child kept a capability and set nothing";
  EXPECT_EQ(report.result, SYNC_SET_TIME_ERROR);
  EXPECT_TRUE(report.textsReplaced);
  // A step would be six hours; what remains is the clock's ordinary drift.
  EXPECT_LT(std::llabs(report.clockStepMilliseconds), 1000);
}

}  // namespace
