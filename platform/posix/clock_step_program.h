// The clock-step program, meridane-step-clock (step_clock/main.cpp): the one
// installed file that holds the right to set the clock, runnable by root and
// the group meridane alone. A process without the right hands it the step.
#pragma once

#include <chrono>
#include <string>

// Where the install rules put the step program relative to Zentrik
// (../libexec/meridane/ beside bin/, and the same in the build folder),
// taken from the running program's own file, /proc/self/exe: never looked up
// in PATH or the environment.
std::string InstalledStepProgram();

// Runs `program` to step the clock from its reading now to `target`,
// measuring the step just before the program starts. The program gets the
// one argument and nothing else of this process: an empty environment, no
// open file but standard input, output and error, default signal handling.
// True when it exits with 0. One that has not ended within `timeout` is
// killed and counts as failed.
bool StepClockTo(const std::string& program, std::chrono::sys_time<std::chrono::nanoseconds> target,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
