/*
 * Starts a helper process and polls until it holds each path it was given, so a caller may count
 * on those descriptors once the constructor returns. The process id that the start yields serves
 * the polling, the name in messages and the stop alike.
 */
#include "tests/support/other_program.h"

#include "tests/support/daemon_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

// An empty argument list throws std::out_of_range here. The name is the last path component:
// "/usr/bin/cat" gives "cat".
OtherProgram::OtherProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& opens)
    : m_name(std::filesystem::path(arguments.at(0)).filename().string()) {
  try {
    // Its output is of no use to the test, and a simulator's master left
    // open in it would make it the far end of the simulator's terminal.
    m_pid = StartDaemon(arguments, "/dev/null");
  } catch (const std::runtime_error&) {
    throw std::runtime_error(m_name + " cannot be started; scripts/setup installs it");
  }
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  const auto hasOpen = [this](const std::string& path) { return ProcessHasOpen(m_pid, path); };
  while (!std::all_of(opens.begin(), opens.end(), hasOpen)) {
    if (HasEnded(m_pid)) m_pid = -1;
    if (m_pid < 0 || std::chrono::steady_clock::now() > deadline) {
      Stop();
      throw std::runtime_error(m_name + " did not open what it was given");
    }
    std::this_thread::sleep_for(5ms);
  }
}

std::string OtherProgram::NameAndPid() const { return m_name + " (process " + std::to_string(m_pid) + ")"; }

void OtherProgram::Stop() { StopDaemon(m_pid); }

bool ProcessHasOpen(pid_t pid, const std::string& path) {
  std::error_code error;
  // The links under /proc name the real file, so a link must be resolved before comparing. A path
  // that does not exist yet counts as not open, and the constructor looks again.
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) return false;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (std::filesystem::directory_iterator entry(fds, error), end; !error && entry != end; entry.increment(error)) {
    // A descriptor closed since the listing yields an empty path, which matches nothing, and the
    // search goes on.
    if (std::filesystem::read_symlink(entry->path(), error) == file) return true;
  }
  return false;
}
