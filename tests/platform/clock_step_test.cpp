// The clock-step program, which alone holds the right to set the clock, and
// the Linux backend's hand-over to it. Nothing here may set the real clock:
// the real program runs only without the right (program_run.h), and the
// hand-over runs in a child without it (without_clock_right.h), to a
// stand-in program in a temporary folder that writes down what it was given.
#include "platform/posix/clock_right_facts.h"
#include "platform/posix/clock_step_offset.h"
#include "platform/posix/clock_step_program.h"
#include "platform/posix/posix_clock.h"
#include "platform/system_time_conversion.h"
#include "tests/app/program_run.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/without_clock_right.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

// Turns a parse result into text, so that EXPECT_EQ compares and prints plain strings. A refusal
// has a text of its own and so never equals a step, not even one of zero.
std::string Show(const std::optional<ClockStep>& step) {
  if (!step) return "refused";
  return std::to_string(step->seconds) + " s + " + std::to_string(step->nanoseconds) + " ns";
}

TEST(StepOffset, TakesOnlyTheStrictForm) {
  const struct {
    const char* text;
    // The seconds are rounded down and the nanoseconds count up from there, from 0 to 999'999'999,
    // so a negative offset with a fraction takes one more whole second: -1.25 becomes -2 s +
    // 750'000'000 ns. nullopt marks a text that must be refused. The longest accepted forms here
    // have ten digits before the point and nine after it.
    std::optional<ClockStep> step;
  } cases[] = {
      {"+0.153", ClockStep{0, 153'000'000}},
      {"-0.153", ClockStep{-1, 847'000'000}},
      {"-1.25", ClockStep{-2, 750'000'000}},
      {"3600", ClockStep{3600, 0}},
      {"-3600", ClockStep{-3600, 0}},
      {"-0", ClockStep{0, 0}},
      {"0.000000001", ClockStep{0, 1}},
      {"+9999999999.999999999", ClockStep{9'999'999'999, 999'999'999}},
      {"-9999999999.999999999", ClockStep{-10'000'000'000, 1}},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1\n", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"10000000000", std::nullopt},
      {"1.0000000001", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(ParseStepOffset(c.text)), Show(c.step)) << '"' << c.text << '"';
  }
  // A null pointer must come back as a refusal, just as malformed text does.
  EXPECT_FALSE(ParseStepOffset(nullptr));
}

TEST(StepOffset, WhatIsFormattedParsesBackToTheNanosecond) {
  // The two extremes still fit the ten digits the parser takes: the maximum is
  // 9223372036.854775807 s. The minimum has no positive counterpart in 64 bits, so formatting it
  // by plain negation would overflow.
  for (const nanoseconds offset :
       {nanoseconds{0}, nanoseconds{1}, nanoseconds{-1}, nanoseconds{153'000'000}, nanoseconds{-153'000'000},
        nanoseconds{-1'250'000'000}, nanoseconds{seconds{6 * 3600}}, nanoseconds{std::numeric_limits<std::int64_t>::min()},
        nanoseconds{std::numeric_limits<std::int64_t>::max()}}) {
    const std::optional<std::string> text = FormatStepOffset(offset);
    ASSERT_TRUE(text) << offset.count();
    const std::optional<ClockStep> step = ParseStepOffset(text->c_str());
    ASSERT_TRUE(step) << *text;
    // Split as the kernel takes it, without a sum that the extremes would
    // overflow: whole seconds rounded down, and the nanoseconds above them.
    const std::int64_t count = offset.count();
    // C++ division rounds toward zero and the remainder takes the sign of the count, so a negative
    // remainder has to borrow a second. For -1'250'000'000 the quotient is -1 and the remainder
    // -250'000'000, which gives -2 s and 750'000'000 ns.
    const std::int64_t remainder = count % 1'000'000'000;
    const std::int64_t wholeSeconds = count / 1'000'000'000 - (remainder < 0 ? 1 : 0);
    EXPECT_EQ(step->seconds, wholeSeconds) << *text;
    EXPECT_EQ(step->nanoseconds, remainder < 0 ? remainder + 1'000'000'000 : remainder) << *text;
  }
}

ProgramRun StepProgram(const std::vector<std::string>& arguments) { return RunProgram(STEP_CLOCK_PROGRAM, arguments); }

// Only the start of the usage text is compared, so what follows the first line may change without
// touching the tests.
constexpr const char* kUsageStart = "usage: meridane-step-clock OFFSET\n";

// A form that is refused never reaches the clock: the exit code tells
// refused arguments (2) from a refused step (1).
TEST(StepClockProgram, RefusesAnythingButOneOffsetOfTheStrictForm) {
  // The first entry spells out its type because the loop deduces the element type from it; a bare
  // braced list gives nothing to deduce. The entries cover no argument, two arguments, "--" before
  // a valid offset, an exponent, a trailing blank and eleven digits of seconds.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    {"+1", "+1"},
                                                    {"--", "+1"},
                                                    {"1e3"},
                                                    {"+0.5 "},
                                                    {"+99999999999"}}) {
    // The quotes make a trailing blank, as in '+0.5 ', visible in a failure message.
    std::string shown;
    for (const std::string& argument : arguments) shown += " '" + argument + "'";
    const ProgramRun run = StepProgram(arguments);
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_TRUE(run.err.starts_with(kUsageStart)) << shown << ": " << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

TEST(StepClockProgram, WithoutTheRightTheSystemRefusesTheStep) {
  // The offset is well formed, so the program gets past its argument check and exit code 1 can
  // only come from the step itself. One nanosecond is also the smallest step the form can express.
  const ProgramRun run = StepProgram({"+0.000000001"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "meridane-step-clock: the system refused the step: Operation not permitted\n");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A file descriptor the child holds open, without close-on-exec, when it asks
// for the step; the step program must not get it.
constexpr int kInheritable = 42;

// A stand-in for the step program: writes down how many arguments it got,
// each on a line, the environment it saw, and whether it holds descriptor
// kInheritable, beside itself.
std::filesystem::path WriteStandIn(const std::filesystem::path& folder, const std::string& ending,
                                   std::filesystem::perms mode) {
  const std::filesystem::path path = folder / "meridane-step-clock";
  // The stream is a temporary, closed at the end of this statement. That matters because Linux
  // refuses to execute a file that is still open for writing.
  std::ofstream(path) << "#!/bin/sh\n"
                         "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.arguments\"\n"
                         "export -p > \"$0.environment\"\n"
                         "if [ -e /proc/$$/fd/" + std::to_string(kInheritable) +
                             " ]; then echo held; else echo closed; fi > \"$0.descriptor\"\n"
                      << ending << "\n";
  std::filesystem::permissions(path, mode);
  return path;
}

// What the child was given to do and what it found; copied as bytes.
struct HandOver {
  // An array and not a std::string, whose heap pointer would mean nothing in another process. It
  // starts zeroed and takes at most 255 characters, so it stays null-terminated.
  char stepProgram[256] = {};
  // Neither 0 nor 1, the two answers the tests expect, so a call that never happened cannot pass
  // for either.
  int result = -1;
  bool clockSetDirectly = false;
};

// Setting the real-time clock leaves the monotonic one alone, so this difference stays nearly
// constant until someone steps the clock. A step of six hours would move it by 21'600'000 ms.
std::int64_t RealMinusSteadyMilliseconds() {
  timespec real{};
  timespec steady{};
  clock_gettime(CLOCK_REALTIME, &real);
  clock_gettime(CLOCK_MONOTONIC, &steady);
  return (std::int64_t{real.tv_sec} - steady.tv_sec) * 1000 + (real.tv_nsec - steady.tv_nsec) / 1'000'000;
}

// The function run in the child takes only its report, so the path reaches it through this global.
// HandOverTo must fill it before the child starts.
HandOver g_handOver;

// Asks the backend for the clock six hours on.
void SetTheClockSixHoursOn(HandOver& report) {
  report = g_handOver;
  dup2(open("/dev/null", O_RDONLY), kInheritable);
  CPosixClock clock(report.stepProgram);
  SYSTEMTIME now;
  clock.GetSystemTime(&now);
  // The target is built from the backend's own reading, so the offset it should hand over is close
  // to six hours whatever the machine's clock shows.
  const SYSTEMTIME sixHoursOn = ToSystemTime(ToClockMoment(now) + std::chrono::hours(6));
  const std::int64_t before = RealMinusSteadyMilliseconds();
  report.result = clock.SetSystemTime(&sixHoursOn);
  // The second of slack covers the time that passes between the two pairs of readings, and is
  // still tiny beside the six hours a direct set would add.
  report.clockSetDirectly = std::llabs(RealMinusSteadyMilliseconds() - before) > 1000;
}

std::optional<HandOver> HandOverTo(const std::filesystem::path& stepProgram) {
  // Starts from the defaults, so that no path or result of an earlier hand-over is left in the
  // bytes.
  g_handOver = HandOver{};
  // copy() adds no terminator; the zeroed array supplies it, which is why the last byte is kept
  // out of reach.
  stepProgram.string().copy(g_handOver.stepProgram, sizeof g_handOver.stepProgram - 1);
  return RunWithoutTheRight(SetTheClockSixHoursOn);
}

TEST(ClockHandOver, WithoutTheRightTheStepGoesToTheStepProgramAlone) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-step");
  const std::filesystem::path standIn = WriteStandIn(folder, "exit 0", std::filesystem::perms::owner_all);
  setenv("MERIDANE_STEP_TEST_MARK", "seen", 1);
  const std::optional<HandOver> handOver = HandOverTo(standIn);
  unsetenv("MERIDANE_STEP_TEST_MARK");
  ASSERT_TRUE(handOver) << "the child kept a right and tried nothing";
  EXPECT_EQ(handOver->result, 1) << "what the step program did counts";
  EXPECT_FALSE(handOver->clockSetDirectly);

  std::istringstream arguments(ReadFile(standIn.string() + ".arguments"));
  std::string count;
  std::string offset;
  std::getline(arguments, count);
  std::getline(arguments, offset);
  EXPECT_EQ(count, "1") << "one argument";
  const std::optional<ClockStep> step = ParseStepOffset(offset.c_str());
  ASSERT_TRUE(step) << offset;
  // Time passes between the reading and the hand-over, and the seconds are rounded down: after 0.2
  // s the offset is 21599.8 s and the field holds 21599. Hence the tolerance of 5 around 21600.
  EXPECT_NEAR(static_cast<double>(step->seconds), 6 * 3600, 5) << "the step from the clock's reading now: " << offset;

  const std::string environment = ReadFile(standIn.string() + ".environment");
  EXPECT_EQ(environment.find("MERIDANE_STEP_TEST_MARK"), std::string::npos) << environment;
  EXPECT_EQ(ReadFile(standIn.string() + ".descriptor"), "closed\n") << "only standard input, output and error";
  std::filesystem::remove_all(folder);
}

TEST(ClockHandOver, AStepProgramThatFailsOrCannotRunRefusesTheClock) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-step");
  const struct {
    const char* what;
    const char* ending;  // nullptr: no program at its place
    std::filesystem::perms mode;
  } cases[] = {
      {"one that fails", "exit 1", std::filesystem::perms::owner_all},
      {"one this user may not run", "exit 0", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write},
      {"none at its place", nullptr, std::filesystem::perms::none},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::filesystem::path program =
        c.ending != nullptr ? WriteStandIn(folder, c.ending, c.mode) : folder / "meridane-step-clock";
    const std::optional<HandOver> handOver = HandOverTo(program);
    ASSERT_TRUE(handOver) << c.what << ": the child kept a right and tried nothing";
    EXPECT_EQ(handOver->result, 0) << c.what;
    EXPECT_FALSE(handOver->clockSetDirectly) << c.what;
  }
  std::filesystem::remove_all(folder);
}

// A stand-in that hangs; StepClockTo only starts the program, so this needs
// no child.
TEST(ClockHandOver, AStepProgramThatDoesNotEndIsEndedAndCountsAsFailed) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-step");
  // exec replaces the shell with sleep, so the process started and the one that hangs are the
  // same, and ending it leaves no sleep behind.
  const std::filesystem::path standIn = WriteStandIn(folder, "exec sleep 60", std::filesystem::perms::owner_all);
  const auto started = std::chrono::steady_clock::now();
  // The target is the present moment, so the step asked for is close to zero; only the limit of
  // 300 ms matters here.
  EXPECT_FALSE(StepClockTo(standIn, std::chrono::system_clock::now(), std::chrono::milliseconds(300)));
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(10));
  std::filesystem::remove_all(folder);
}

// There is no default branch, so a compiler that checks switches can point out a state added
// later. The "?" covers a value outside the enumeration.
std::string Show(StepProgramState state) {
  switch (state) {
    case StepProgramState::kMissing: return "missing";
    case StepProgramState::kNotPermitted: return "not permitted";
    case StepProgramState::kWithoutTheRight: return "without the right";
    case StepProgramState::kHoldsTheRight: return "holds the right";
  }
  return "?";
}

TEST(ClockRightFacts, FollowTheStepProgramAtItsPlace) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-step");
  const std::filesystem::path program = folder / "meridane-step-clock";
  EXPECT_EQ(Show(LookUpClockRight(program).state), Show(StepProgramState::kMissing));
  EXPECT_EQ(Show(LookUpClockRight(folder).state), Show(StepProgramState::kMissing)) << "a folder";

  // An empty file is enough: the lookup goes by the file's presence, mode and capability, and the
  // test changes only these.
  std::ofstream(program).close();
  std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const ClockRightFacts notPermitted = LookUpClockRight(program);
  EXPECT_EQ(Show(notPermitted.state), Show(StepProgramState::kNotPermitted)) << "no one may run it";
  EXPECT_EQ(notPermitted.group, "") << "nor its group";

  // Mode 0755: everyone may run the program now, so the state moves on from the permission to the
  // capability the file lacks.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
  const ClockRightFacts withoutTheRight = LookUpClockRight(program);
  EXPECT_EQ(Show(withoutTheRight.state), Show(StepProgramState::kWithoutTheRight)) << "as cmake --install leaves it";
  EXPECT_EQ(withoutTheRight.stepProgram, program.string());
  std::filesystem::remove_all(folder);
}

// Writing a file capability takes CAP_SETFCAP (root). The file is empty:
// nothing could run it.
TEST(ClockRightFacts, AFileWithTheCapabilityHoldsTheRight) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-step");
  const std::filesystem::path program = folder / "meridane-step-clock";
  std::ofstream(program).close();
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  vfs_cap_data capability{};
  // The revision and the effective flag share this field. The flag makes the kernel raise the
  // permitted capabilities at exec, without the program having to do it.
  capability.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
  // The capability sets are split into 32-bit words: the index macro picks the word and the mask
  // macro the bit in it. CAP_SYS_TIME is number 25, so this sets bit 25 of word 0.
  capability.data[CAP_TO_INDEX(CAP_SYS_TIME)].permitted = CAP_TO_MASK(CAP_SYS_TIME);
  // The size has to be that of revision 2, matching magic_etc, or the kernel rejects the
  // attribute. The folder is removed before the skip because GTEST_SKIP returns at once.
  if (setxattr(program.c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0) != 0) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "this process may not grant a file a capability (it takes root)";
  }
  EXPECT_EQ(Show(LookUpClockRight(program).state), Show(StepProgramState::kHoldsTheRight));
  // The same permitted bit without the effective flag: the lookup must not take a capability that
  // is merely permitted for one in force.
  capability.magic_etc = VFS_CAP_REVISION_2;
  ASSERT_EQ(setxattr(program.c_str(), "security.capability", &capability, XATTR_CAPS_SZ_2, 0), 0);
  EXPECT_EQ(Show(LookUpClockRight(program).state), Show(StepProgramState::kWithoutTheRight))
      << "permitted, but not raised at exec";
  std::filesystem::remove_all(folder);
}

struct GainReport {
  // Starts as the opposite of what the test expects, so a report that was never filled in fails
  // it.
  bool mayGainTheRight = true;
};

void LookWithoutTheRight(GainReport& report) { report.mayGainTheRight = LookUpClockRight("").mayGainTheRight; }

TEST(ClockRightFacts, AProcessThatMayGainNoRightIsToldSo) {
  const std::optional<GainReport> report = RunWithoutTheRight(LookWithoutTheRight);
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->mayGainTheRight);
}

// The advice names what this system wants done, with the program's path.
TEST(ClockRightAdvice, SaysWhatTheFactsCallFor) {
  const std::string program = "/usr/libexec/meridane/meridane-step-clock";
  // The facts are given as whether the process may gain the right, the program's path, its state
  // and its group. The last two rows differ only in the first: a process that can gain no right
  // gets advice about that, even though the program holds the right.
  const struct {
    ClockRightFacts facts;
    // Fragments that must each occur somewhere in the advice; the wording around them is left
    // free.
    std::vector<std::string> says;
  } cases[] = {
      {{true, program, StepProgramState::kMissing, ""}, {program + ": it is not there."}},
      {{true, program, StepProgramState::kNotPermitted, "meridane"},
       {"the group meridane", "sudo usermod -aG meridane $USER, then log in again."}},
      {{true, program, StepProgramState::kNotPermitted, ""},
       {"sudo chgrp meridane " + program, "sudo chmod 0750 " + program}},
      {{true, program, StepProgramState::kWithoutTheRight, ""},
       {"sudo groupadd --system --force meridane && sudo chgrp meridane " + program + " && sudo chmod 0750 " +
            program + " && sudo setcap cap_sys_time+ep " + program,
        "sudo usermod -aG meridane $USER"}},
      {{true, program, StepProgramState::kHoldsTheRight, ""}, {"nosuid"}},
      {{false, program, StepProgramState::kHoldsTheRight, ""}, {"no_new_privs", "AmbientCapabilities=CAP_SYS_TIME"}},
  };
  for (const auto& c : cases) {
    const std::string advice = ClockRightAdviceFor(c.facts);
    for (const std::string& part : c.says) EXPECT_NE(advice.find(part), std::string::npos) << part << "\n" << advice;
    EXPECT_EQ(advice.find('\n'), std::string::npos) << "one line: " << advice;
  }
}

}  // namespace
