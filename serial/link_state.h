// The serial link's module state: one record per program. A start writes the
// run's parameters before it creates the reader; the reader writes the
// results before it posts its message; ClosePort joins the reader before it
// clears anything. Those three points order every access but the stop
// request, which the window's thread writes while the reader may be looking
// at it: it is atomic, and the reader's post is made under a lock that
// ClosePort takes to set it, so a reader told to stop posts nothing; and a
// feed run's results, which its reader goes on adding to while the owner
// takes them, under a lock of their own.
#pragma once

#include "framework/message_target.h"
#include "nmea/found_burst.h"
#include "nmea/sync_failure.h"
#include "platform/serial_device.h"
#include "serial/serial_link.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct LinkState {
  std::unique_ptr<SerialDevice> port;
  // Held from a successful start until ClosePort, also after the reader has
  // ended by itself: a joinable reader is what makes a run open.
  std::thread reader;
  HWND ownerWindow = nullptr;
  int readSize = 0;
  int bytesReceived = 0;
  std::string receivedText;
  std::string wantedKind;
  // A synchronisation run's line: one byte's time on it by its settings.
  std::chrono::nanoseconds byteTime{0};
  // What the synchronisation run found, until the window takes it: one
  // burst, or a feed run's bursts in the order they came. A feed's reader
  // adds to it while the owner takes from it, under resultsMutex, as it
  // does to syncFailure; foundPosted says a message is on its way.
  std::deque<FoundBurst> found;
  bool foundPosted = false;
  std::mutex resultsMutex;
  // What the synchronisation run has seen of the wanted kind so far, for the
  // reason of a failure.
  SyncFailure syncFailure;
  // Which receiver a relay's reads stuck to, where it serves several and the
  // port name named none; from the run's first read that brought bytes.
  std::optional<ReceiverChoice> receiverChoice;
  // Why the latest start could not open or configure its port; none after a
  // start that did.
  std::optional<std::string> portFailure;
  // A capture's limit: when it ends with what came, however little.
  std::chrono::steady_clock::time_point captureDeadline;
  std::chrono::seconds captureTimeout{0};
  // What the run has received so far, written by the reader and taken by
  // the window while the run goes on: the one field both touch during a run,
  // under its own lock. `progressPending` is set from a post to the take.
  std::mutex progressMutex;
  ReadProgress progress;
  bool progressPending = false;
  std::atomic<bool> stopRequested = false;
  std::mutex postMutex;
};

extern LinkState theLink;
