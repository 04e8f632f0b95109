// meridane-step-clock OFFSET: steps the system clock by OFFSET seconds
// (clock_adjtime with ADJ_SETOFFSET), and does nothing else.
//
// It is the one program of Meridane's that holds the right to set the clock
// (the file capability CAP_SYS_TIME; only root and the group meridane may run
// it), so that the window and the commands run for everyone without it. It
// takes one argument of a strict form (clock_step_offset.h) and trusts
// nothing else a caller could choose: it reads no environment variable, no
// file and no locale, and the dynamic loader runs a program with file
// capabilities in its secure mode, which ignores LD_PRELOAD and the like.
//
// A step rather than a time to set: the caller measures the offset just
// before it starts this program, so the time the start takes is not lost.
//
// Exit status: 0 the clock was stepped; 1 the system refused the step (no
// right to, or a time it cannot be set to), with its reason on standard
// error; 2 anything but one argument of the right form.
#include "platform/posix/clock_step_offset.h"

#include <sys/timex.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kUsage =
    "usage: meridane-step-clock OFFSET\n"
    "Steps the system clock by OFFSET seconds: an optional sign, up to 10 digits, and up to 9 after a point,\n"
    "such as -0.153 or +3600. Zentrik runs it where it may not set the clock itself.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ClockStep> step = argc == 2 ? ParseStepOffset(argv[1]) : std::nullopt;
  if (!step) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  timex change{};
  change.modes = ADJ_SETOFFSET | ADJ_NANO;
  change.time.tv_sec = static_cast<time_t>(step->seconds);
  change.time.tv_usec = static_cast<suseconds_t>(step->nanoseconds);
  if (clock_adjtime(CLOCK_REALTIME, &change) < 0) {
    std::fprintf(stderr, "meridane-step-clock: the system refused the step: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
