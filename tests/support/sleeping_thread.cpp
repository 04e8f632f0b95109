#include "tests/support/sleeping_thread.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// The state letter of /proc/self/task/<id>/stat, which follows the thread's
// name in parentheses (a name that may itself hold parentheses); 0 when the
// thread is gone.
char ThreadState(int threadId) {
  std::ifstream file("/proc/self/task/" + std::to_string(threadId) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t nameEnd = stat.rfind(')');
  return nameEnd == std::string::npos || nameEnd + 2 >= stat.size() ? '\0' : stat[nameEnd + 2];
}

}  // namespace

int KernelThreadId() { return static_cast<int>(gettid()); }

bool WaitUntilAsleep(int threadId, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ThreadState(threadId) != 'S') {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
