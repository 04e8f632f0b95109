// The program run by a user without the right to set the clock, on the real
// clock: it hands the step to the clock-step program the build puts beside
// it, the system refuses that too, and the command says so with exit 3 and
// the advice. The run cannot gain the right (program_run.h), so nothing is
// set whatever the program tries.
#include "tests/app/program_run.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClockRightOnTheCommandLine, WithoutTheRightTheStepProgramIsRefusedAndTheAdviceFollows) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  const ProgramRun run =
      RunProgram(ZENTRIK_PROGRAM, {"--sync-once", "--baud", "115200", "--port", receiver.DevicePath()});
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.out.find("\nLast status:      System Time set error. Please check user access level.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("meridane-step-clock: the system refused the step: Operation not permitted\n"),
            std::string::npos)
      << "the step went to the step program: " << run.err;
  EXPECT_NE(run.err.find("\nZentrik: Setting the clock needs root or the capability CAP_SYS_TIME, and this process "
                         "may gain neither"),
            std::string::npos)
      << run.err;
}

}  // namespace
