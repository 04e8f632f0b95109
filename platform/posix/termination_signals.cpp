#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// The handler's only job is one write(), which is async-signal-safe: the
// signal's number goes into a pipe that the watcher thread reads.
int g_signalPipeWrite = -1;

void WriteSignalToPipe(int signal) {
  const int savedErrno = errno;
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = write(g_signalPipeWrite, &number, 1);
  errno = savedErrno;
}

std::mutex g_callMutex;
std::function<void(int signal)> g_onSignal;

void CallOnSignal(int signal) {
  const std::lock_guard lock(g_callMutex);
  if (g_onSignal) g_onSignal(signal);
}

}  // namespace

void WatchTerminationSignals(std::function<void(int signal)> onSignal) {
  {
    const std::lock_guard lock(g_callMutex);
    g_onSignal = std::move(onSignal);
  }
  if (g_signalPipeWrite >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  g_signalPipeWrite = ends[1];
  // The watcher lives as long as the process, blocked in read() between
  // signals; it holds nothing that needs an orderly end.
  std::thread([readEnd = ends[0]] {
    for (;;) {
      unsigned char number = 0;
      const ssize_t count = read(readEnd, &number, 1);
      if (count == 1) CallOnSignal(number);
      if (count < 0 && errno != EINTR) return;
    }
  }).detach();

  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // A signal whose default is not to end the process (none of those watched).
  _exit(128 + signal);
}
