/*
 * Links a signal to the running command through one mutex-guarded queue pointer; posting under the
 * lock means the queue cannot be unregistered halfway through an interrupt.
 */
#include "app/waiting_command.h"

#include <mutex>

namespace {

std::mutex g_waitingMutex;
CMessageQueue* g_pWaiting = nullptr;

}  // namespace

CWaitingCommand::CWaitingCommand(CMessageQueue& queue) {
  const std::lock_guard lock(g_waitingMutex);
  g_pWaiting = &queue;
}

CWaitingCommand::~CWaitingCommand() {
  const std::lock_guard lock(g_waitingMutex);
  g_pWaiting = nullptr;
}

bool InterruptHeadlessCommand() {
  const std::lock_guard lock(g_waitingMutex);
  if (g_pWaiting == nullptr) return false;
  g_pWaiting->PostMessage(WM_CLOSE, 0, 0);
  return true;
}
