// How a user comes to the right to set the clock on this system, looked up
// as it is now: the program runs for everyone, and a process without the
// right hands the step to the clock-step program (clock_step_program.h),
// which holds it for root and its group alone. ClockRightAdvice() (in
// platform/clock_right_advice.h) says what the facts call for.
#pragma once

#include <string>

enum class StepProgramState {
  kMissing,          // no program at its place: not installed with the package or cmake --install
  kNotPermitted,     // there, but this process may not run it (not a member of its group)
  kWithoutTheRight,  // this process may run it, and it lacks the capability CAP_SYS_TIME
  kHoldsTheRight,    // this process may run it, and it holds the capability
};

struct ClockRightFacts {
  // False where no program this process starts can gain a capability:
  // no_new_privs, or CAP_SYS_TIME outside its bounding set (a container, a
  // service's hardening).
  bool mayGainTheRight = true;
  std::string stepProgram;
  StepProgramState state = StepProgramState::kMissing;
  // For kNotPermitted: the group that may run the program, when one but root
  // may; empty otherwise.
  std::string group;
};

ClockRightFacts LookUpClockRight(const std::string& stepProgram);

// One line of advice for a process that was refused the clock.
std::string ClockRightAdviceFor(const ClockRightFacts& facts);
