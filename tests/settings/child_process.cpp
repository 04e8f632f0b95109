/*
 * Starts a program with posix_spawn and follows it with waitpid until its exit code is known.
 * m_status links the methods: it stays empty until Reap has collected the child, and HasExited,
 * Wait, Kill and the destructor look at it first. A process id already given back to the system is
 * thus not waited for or signalled again.
 */
#include "tests/settings/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

extern char** environ;

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::string& mode) {
  std::string modeVariable = "MERIDANE_OPTIONS_CHILD=" + mode;
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) environment.push_back(*variable);
  environment.push_back(modeVariable.data());
  environment.push_back(nullptr);
  std::string path = program.string();
  char* arguments[] = {path.data(), nullptr};
  // GoogleTest's banner from the child would only muddle the test's output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int error = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // When this throws, the destructor does not run, so Kill is not reached with m_pid still -1,
  // which kill would take as every process it may signal.
  if (error != 0) throw std::runtime_error("cannot start " + path);
}

ChildProcess::~ChildProcess() {
  if (!m_status) Kill();
}

std::filesystem::path ChildProcess::Self() { return std::filesystem::read_symlink("/proc/self/exe"); }

bool ChildProcess::HasExited() {
  if (!m_status) Reap(WNOHANG);
  return m_status.has_value();
}

int ChildProcess::Wait() {
  if (!m_status) Reap(0);
  return *m_status;
}

void ChildProcess::Kill() {
  if (m_status) return;
  kill(m_pid, SIGKILL);
  Reap(0);
}

// With WNOHANG, waitpid returns 0 while the child still runs, and m_status stays empty. Exit code
// 2 is stored as 2, death by SIGKILL as -1.
void ChildProcess::Reap(int options) {
  int status = 0;
  if (waitpid(m_pid, &status, options) != m_pid) return;
  m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
