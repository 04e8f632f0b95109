#include "tests/app/program_run.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace {

// A root process gets back every capability of its bounding set when it
// starts a program, so the right to set the clock goes from that set. An
// ordinary user may not change that set, and needs no change: without the
// right itself, only a file's capabilities could grant it at exec, and
// no_new_privs refuses those. A child that cannot give the right up ends with
// this code instead of starting.
constexpr int kCannotDropTheRight = 127;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string TempFile(const char* stem) {
  std::string pattern = std::string("/tmp/meridane-") + stem + "-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot make " + pattern);
  close(fd);
  return pattern;
}

// Between fork and exec only system calls: the test's other threads may hold
// the allocator's lock.
[[noreturn]] void ExecWithoutClockRight(char* const* argv, const char* outPath, const char* errPath) {
  prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);
  if (prctl(PR_CAPBSET_READ, CAP_SYS_TIME, 0, 0, 0) != 0 &&
      (geteuid() == 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)) {
    _exit(kCannotDropTheRight);
  }
  // An ambient capability would outlive the exec of a file without any, and
  // an inheritable one the exec of root's: both go, and the child proves it.
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, CAP_SYS_TIME, 0, 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
  constexpr __u32 kClockBit = 1u << (CAP_SYS_TIME % 32);
  __user_cap_data_struct& clockWord = held[CAP_SYS_TIME / 32];
  if (syscall(SYS_capget, &header, held) != 0) _exit(kCannotDropTheRight);
  clockWord.inheritable &= ~kClockBit;
  if (syscall(SYS_capset, &header, held) != 0 || syscall(SYS_capget, &header, held) != 0 ||
      (clockWord.inheritable & kClockBit) != 0 ||
      prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, CAP_SYS_TIME, 0, 0) == 1) {
    _exit(kCannotDropTheRight);
  }
  dup2(open(outPath, O_WRONLY | O_TRUNC), STDOUT_FILENO);
  dup2(open(errPath, O_WRONLY | O_TRUNC), STDERR_FILENO);
  execv(argv[0], argv);
  _exit(kCannotDropTheRight);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::chrono::seconds timeout, const std::function<void(int pid)>& whileRunning) {
  const std::string outPath = TempFile("out");
  const std::string errPath = TempFile("err");
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) ExecWithoutClockRight(argv.data(), outPath.c_str(), errPath.c_str());

  ProgramRun run;
  if (whileRunning) whileRunning(pid);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (status != -1 && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}
