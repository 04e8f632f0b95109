#include "tests/support/other_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

OtherProgram::OtherProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& opens)
    : m_name(std::filesystem::path(arguments.at(0)).filename().string()) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // A simulator's master left open in the child would make it the far end
  // of the simulator's terminal.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  const int error = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    m_pid = -1;
    throw std::runtime_error(m_name + " cannot be started; scripts/setup installs it");
  }
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  const auto hasOpen = [this](const std::string& path) { return ProcessHasOpen(m_pid, path); };
  while (!std::all_of(opens.begin(), opens.end(), hasOpen)) {
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
    if (m_pid < 0 || std::chrono::steady_clock::now() > deadline) {
      Stop();
      throw std::runtime_error(m_name + " did not open what it was given");
    }
    std::this_thread::sleep_for(5ms);
  }
}

std::string OtherProgram::NameAndPid() const { return m_name + " (process " + std::to_string(m_pid) + ")"; }

void OtherProgram::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

bool ProcessHasOpen(pid_t pid, const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) return false;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (std::filesystem::directory_iterator entry(fds, error), end; !error && entry != end; entry.increment(error)) {
    if (std::filesystem::read_symlink(entry->path(), error) == file) return true;
  }
  return false;
}
