#include "platform/termination_signals.h"

#include <windows.h>

#include <csignal>
#include <mutex>
#include <system_error>

namespace {

// The exit status of a console program ended by Ctrl+C or a closed console,
// as Windows gives one that does not handle the event.
constexpr UINT kEndedByControlEvent = 0xC000013A;

std::mutex g_callMutex;
std::function<void(int signal)> g_onSignal;

// Windows calls this on a thread of its own for each console event. A closed
// console, the user's log-off and the shutdown end the process as soon as it
// returns, so for those it waits: `onSignal` closes the port and ends the
// process itself.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = 0;
  switch (event) {
    case CTRL_C_EVENT: signal = SIGINT; break;
    case CTRL_BREAK_EVENT: signal = SIGBREAK; break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: signal = SIGTERM; break;
    default: return FALSE;
  }
  {
    const std::lock_guard lock(g_callMutex);
    if (g_onSignal) g_onSignal(signal);
  }
  if (signal == SIGTERM) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void WatchTerminationSignals(std::function<void(int signal)> onSignal) {
  {
    const std::lock_guard lock(g_callMutex);
    g_onSignal = std::move(onSignal);
  }
  // Started by the console companion (Zentrik.com), which hands over its
  // console's handles, the program joins that console so that Ctrl+C there
  // reaches it. Started from Explorer or a task it has no such handles, and
  // started bare from a console it is not that console's, so it stays out.
  [[maybe_unused]] static const bool joined =
      GetStdHandle(STD_OUTPUT_HANDLE) != nullptr && GetConsoleWindow() == nullptr && AttachConsole(ATTACH_PARENT_PROCESS);
  static const bool watching = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  if (!watching) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "SetConsoleCtrlHandler");
}

void EndBySignal(int) { ExitProcess(kEndedByControlEvent); }
