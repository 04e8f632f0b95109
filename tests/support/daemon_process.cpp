/*
 * Starts a child process with redirected streams, polls for its end, and stops it by signal,
 * reaping it so that no zombie stays.
 */
#include "tests/support/daemon_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

pid_t StartDaemon(std::vector<std::string> arguments, const std::string& logPath) {
  // The pointers lead into the strings of arguments, which have to stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Actions run in the order added, so standard output is the log by the time it is copied.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // Nothing of the test's own, such as a simulator's end of a terminal,
  // stays open in the daemon.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error(arguments[0] + " could not be started");
  return pid;
}

bool HasEnded(pid_t pid) {
  int status = 0;
  // WNOHANG gives 0 while the child runs. Only the call that reaps it returns true; a later one
  // gets -1.
  return waitpid(pid, &status, WNOHANG) == pid;
}

void StopDaemon(pid_t& pid) {
  if (pid < 0) return;
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!HasEnded(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait needs no limit of its own.
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid = -1;
}
