/*
 * Hands the newest progress from the reader to the owner: PostProgress overwrites what is stored,
 * and TakeReadProgress clears the flag that holds back further messages.
 */
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"

#include <mutex>
#include <utility>

void PostProgress(ReadProgress progress) {
  {
    const std::lock_guard lock(theLink.progressMutex);
    theLink.progress = std::move(progress);
    // A message is still waiting, and the owner who answers it gets this newer progress.
    if (std::exchange(theLink.progressPending, true)) return;
  }
  // Under the lock that a stop takes, so that a reader told to stop posts
  // nothing.
  const std::lock_guard lock(theLink.postMutex);
  if (!theLink.stopRequested) PostMessage(theLink.ownerWindow, WM_PORT_PROGRESS, 0, 0);
}

void ClearProgress() {
  const std::lock_guard lock(theLink.progressMutex);
  theLink.progress = ReadProgress{};
  // A message already queued then finds nullopt.
  theLink.progressPending = false;
}

std::optional<ReadProgress> TakeReadProgress() {
  const std::lock_guard lock(theLink.progressMutex);
  if (!std::exchange(theLink.progressPending, false)) return std::nullopt;
  return theLink.progress;
}
