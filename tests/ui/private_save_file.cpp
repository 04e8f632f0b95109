/*
 * Runs the current gtest test a second time in a child process of the same executable, and turns
 * the child's exit code into the result of the parent's test. Both processes enter through the
 * same function; the variable that RunCopy adds to the child's environment tells them apart, so
 * the copy doesn't start another copy.
 */
#include "tests/ui/private_save_file.h"

#include "settings/options.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Set in the copy's environment to the home it must save in.
constexpr char kCopyHomeVariable[] = "MERIDANE_SAVE_FILE_HOME";

// Returns the child's exit code, or -1 when it can't be started or waited for, or is ended by a
// signal. argv and envp hold pointers into the local strings, which must stay unchanged until
// posix_spawn returns.
int RunCopy(const std::string& testName, const std::string& home) {
  std::string filter = "--gtest_filter=" + testName;
  std::string program = "/proc/self/exe";
  std::vector<char*> argv = {program.data(), filter.data(), nullptr};
  std::string homeVariable = std::string(kCopyHomeVariable) + "=" + home;
  std::vector<char*> envp;
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(homeVariable.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

bool RanInCopyWithPrivateSaveFile() {
  if (const char* home = std::getenv(kCopyHomeVariable)) {
    // The slash keeps a sibling directory from matching: with home /tmp/a, /tmp/ab/file is not
    // inside.
    const std::string prefix = std::string(home) + "/";
    if (theOptions.GetSaveFile().starts_with(prefix)) return false;
    ADD_FAILURE() << "the save file " << theOptions.GetSaveFile() << " is not inside " << home;
    return true;
  }
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  EXPECT_EQ(RunCopy(name, std::getenv("HOME")), 0) << "the copy running " << name << " failed; its output is above";
  return true;
}
