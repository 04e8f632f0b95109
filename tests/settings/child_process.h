// Another copy of the program, started by a test: the test program itself, or
// a renamed copy of it, run in one of the child modes of child_modes.cpp. It
// inherits the test's environment, and so its settings directory. A child
// still running when the object goes is killed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

class ChildProcess {
 public:
  explicit ChildProcess(const std::filesystem::path& program, const std::string& mode);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // The test program's own executable.
  static std::filesystem::path Self();

  bool HasExited();
  // The exit code, or -1 when the child did not exit normally.
  int Wait();
  void Kill();

 private:
  void Reap(int options);

  pid_t m_pid = -1;
  std::optional<int> m_status;
};
