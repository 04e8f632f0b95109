// A program of the test's own running beside the one under test and holding
// devices open, as users leave them: `cat` reading a port, or socat at the
// other end of a pseudo-terminal it made. Started without the test's
// descriptors, so it holds only what it opens itself; ended by its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class OtherProgram {
 public:
  // Runs `arguments` (the program, found on PATH, and its arguments) and
  // waits until it has every path of `opens` open, a link counting as the
  // file it points to. Throws std::runtime_error when it cannot be started or
  // has not opened them within 10 s.
  OtherProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& opens);
  ~OtherProgram() { Stop(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  pid_t Pid() const { return m_pid; }

  // "cat (process 4242)", as the port's failure names a program.
  std::string NameAndPid() const;

  // Ends it (SIGTERM) and waits for it.
  void Stop();

 private:
  std::string m_name;
  pid_t m_pid = -1;
};

// Whether process `pid` has the file at `path` open, a link counting as the
// file it points to. Looked up under /proc without opening the file.
bool ProcessHasOpen(pid_t pid, const std::string& path);
