// The command that is waiting for the port, so that a signal that asks the
// program to end can stop its read in order: the port is closed before the
// process ends.
#pragma once

#include "serial/message_queue.h"

// Registers `queue`, the owner window of a command's serial link runs, from
// construction to destruction. Every command registers its queue before it
// starts a run and keeps it registered while any run of its is open.
class CWaitingCommand {
 public:
  explicit CWaitingCommand(CMessageQueue& queue);
  ~CWaitingCommand();
  CWaitingCommand(const CWaitingCommand&) = delete;
  CWaitingCommand& operator=(const CWaitingCommand&) = delete;
};

// Stops the command that is waiting for the port: WM_CLOSE goes to its
// queue, where its wait finds it; the command closes the port and returns
// EXIT_FAILED without printing a result. False when no command is
// registered (and so no port is held). Safe from any thread.
bool InterruptHeadlessCommand();
