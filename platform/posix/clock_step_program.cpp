/*
 * Finds the installed step program and runs it as a child to move the clock. StepClockTo()
 * prepares the spawn settings, turns the target into an offset from the clock's present reading,
 * starts the program with that as its one argument and leaves the waiting and reaping to
 * WaitForExit(). The child's exit status is its whole answer.
 */
#include "platform/posix/clock_step_program.h"

#include "platform/posix/clock_step_offset.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

namespace {

std::chrono::sys_time<std::chrono::nanoseconds> RealClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::chrono::sys_time<std::chrono::nanoseconds>{std::chrono::seconds{now.tv_sec} +
                                                         std::chrono::nanoseconds{now.tv_nsec}};
}

// The exit status of `child`, or nothing when it does not end in time (it
// is then killed and reaped).
std::optional<int> WaitForExit(pid_t child, std::chrono::milliseconds timeout) {
  // The steady clock keeps the deadline, because the child steps the real-time clock during the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) {
      // Until it is reaped the child keeps its pid, so the kill cannot hit another process even if
      // the child has just ended.
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Owns the two posix_spawn objects for one call; a copy would destroy them twice.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&m_files);
    posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1);
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    // Without these flags posix_spawn ignores the mask and the defaults set above, and the child
    // would inherit this process's blocked and ignored signals.
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&m_attributes);
    posix_spawn_file_actions_destroy(&m_files);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* Files() const { return &m_files; }
  const posix_spawnattr_t* Attributes() const { return &m_attributes; }

 private:
  posix_spawn_file_actions_t m_files{};
  posix_spawnattr_t m_attributes{};
};

}  // namespace

std::string InstalledStepProgram() {
  std::error_code error;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  // An upgrade that replaced the running program's file leaves its place.
  constexpr std::string_view kDeleted = " (deleted)";
  if (self.ends_with(kDeleted)) self.resize(self.size() - kDeleted.size());
  // From /usr/bin, a relative path ../libexec/meridane/NAME gives /usr/libexec/meridane/NAME; the
  // dots are folded as text.
  return (std::filesystem::path(self).parent_path() / MERIDANE_STEP_CLOCK_FROM_BINDIR).lexically_normal().string();
}

bool StepClockTo(const std::string& program, std::chrono::sys_time<std::chrono::nanoseconds> target,
                 std::chrono::milliseconds timeout) {
  const SpawnSettings settings;
  char name[] = "meridane-step-clock";
  char* environment[] = {nullptr};
  const std::optional<std::string> offset = FormatStepOffset(target - RealClockNow());
  if (!offset) return false;
  std::string argument = *offset;
  char* arguments[] = {name, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), settings.Files(), settings.Attributes(), arguments, environment) != 0) {
    return false;
  }
  // A child ended by a signal or by the timeout gives nullopt, which does not equal 0, so it
  // counts as failed.
  return WaitForExit(child, timeout) == 0;
}
