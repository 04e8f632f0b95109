// The steps of a run, used by the starts in serial_link.cpp.
#pragma once

#include "serial/serial_link.h"

#include <optional>
#include <string>

// Opens `portName` into the link's state and configures it by `lineParams`:
// nothing when the port is open and configured, else why it failed (the
// device and the cause). A port that opened but could not be configured is
// closed again at once, so that a later start can open it.
std::optional<std::string> OpenPort(const std::string& portName, const std::string& lineParams);

// One read of `size` bytes from the link's port into `buffer`, which holds at
// least `size` bytes. Sets the byte count and the received text, every byte
// received, NUL bytes included; 1 after a
// successful read (also one that ended by timeout with few or no bytes), 0
// after a failed one.
int ReadChunk(char* buffer, int size);

// The reader routines, each run on a thread of its own. Each posts one message
// and returns its thread exit code: 0 after WM_PORT_SYNC_FOUND or
// WM_PORT_MONITOR_DONE, -1 after WM_PORT_SYNC_FAILED or
// WM_PORT_MONITOR_FAILED. A reader that ClosePort stops posts nothing and
// returns -1.
int SyncReaderThread();
int MonitorReaderThread();
// A feed run's reader: reads until stopped, and ends as the others do when
// the port fails.
int FeedReaderThread();

// Hands what the run has received so far to its owner: kept for
// TakeReadProgress, and posted as WM_PORT_PROGRESS unless a post is still
// waiting to be taken or the run was told to stop. For the reader's thread.
void PostProgress(ReadProgress progress);

// Forgets a run's progress: at each start, and when it is closed.
void ClearProgress();
