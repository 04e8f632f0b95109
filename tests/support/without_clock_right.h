// Running test code where the real clock cannot be set: this process may
// hold the right (the tests run as root too), so the code runs in a child
// that gives the right up first and proves it, and that runs nothing when it
// cannot. Linux only.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

// Gives up every capability of this process, and every way for a program it
// starts to gain one (no_new_privs: neither root's exec nor a file's
// capabilities grant any then). True when that holds afterwards.
bool GiveUpTheRightToSetTheClock();

// Runs `body` in a child without the right, and returns what it reported;
// nothing when the child could not give the right up (then `body` did not
// run) or ended otherwise than by reporting. Report is copied as bytes.
template <typename Report>
std::optional<Report> RunWithoutTheRight(void (*body)(Report&)) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (!GiveUpTheRightToSetTheClock()) _exit(1);
    Report report{};
    body(report);
    _exit(write(pipeEnds[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  close(pipeEnds[1]);
  Report report{};
  const ssize_t received = child < 0 ? 0 : read(pipeEnds[0], &report, sizeof report);
  close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      received != static_cast<ssize_t>(sizeof report)) {
    return std::nullopt;
  }
  return report;
}
