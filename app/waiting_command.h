// The command without a window that is waiting for the port, so that a
// signal to end the program can stop its read and have the port closed.
#pragma once

#include "serial/message_queue.h"

// Marks `queue` as the waiting command's, from construction to destruction.
class CWaitingCommand {
 public:
  explicit CWaitingCommand(CMessageQueue& queue);
  ~CWaitingCommand();
  CWaitingCommand(const CWaitingCommand&) = delete;
  CWaitingCommand& operator=(const CWaitingCommand&) = delete;
};

// Stops the command that is waiting for the port: WM_CLOSE goes to its
// queue, its read ends, the port is closed, and the command returns without
// printing a result. False when no command is waiting (and so no port is
// held). Safe from any thread.
bool InterruptHeadlessCommand();
