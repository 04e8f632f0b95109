/*
 * Starts, stops and clears away the one run that theLink holds: a synchronisation, a feed or a
 * monitor read, each a reader thread on an open port. A start does nothing while a reader is still
 * to be joined, even one that has ended by itself, so StopReader or ClosePort comes before the
 * next run. The run's state is set up before its thread starts; from then on postMutex orders a
 * stop against the reader's posts, and resultsMutex guards the queue of found bursts.
 */
#include "serial/serial_link.h"

#include "serial/capture_timeout.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "platform/line_params.h"

#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

void StartReader(int (*routine)()) {
  // The last stop left this true, and a reader that saw it would post nothing.
  theLink.stopRequested = false;
  try {
    theLink.reader = std::thread(routine);
  } catch (const std::system_error&) {
    // No reader, so no message will come to make the window close the port.
    theLink.port.reset();
  }
}

// A port that cannot be had starts no reader; the caller tells the user why.
void StartOnPort(const std::string& portName, const std::string& lineParams, int (*routine)()) {
  theLink.receiverChoice.reset();
  ClearProgress();
  theLink.portFailure = OpenPort(portName, lineParams);
  if (!theLink.portFailure) StartReader(routine);
}

// A synchronisation or feed run reading for `kind`.
int StartTimeRead(const std::string& kind, const std::string& portName, const std::string& lineParams, HWND window,
                  int (*routine)()) {
  if (theLink.reader.joinable()) return 0;
  theLink.wantedKind = kind;
  theLink.syncFailure = SyncFailure{};
  theLink.syncFailure.kind = kind;
  theLink.syncFailure.port = portName;
  theLink.found.clear();
  theLink.foundPosted = false;
  theLink.ownerWindow = window;
  // A text the port refuses never reaches a reader.
  theLink.byteTime = ByteTime(ParseLineParams(lineParams).value_or(LineParams{}));
  StartOnPort(portName, lineParams, routine);
  // 1 means the run was taken on, even when the port did not open: GetPortFailure tells that.
  return 1;
}

}  // namespace

int StartSyncRead(const std::string& kind, const std::string& portName, const std::string& lineParams, HWND window) {
  return StartTimeRead(kind, portName, lineParams, window, SyncReaderThread);
}

int StartFeedRead(const std::string& kind, const std::string& portName, const std::string& lineParams, HWND window) {
  return StartTimeRead(kind, portName, lineParams, window, FeedReaderThread);
}

void StartMonitorRead(const std::string& portName, const std::string& lineParams, int size, HWND window,
                      std::optional<std::chrono::seconds> timeout) {
  if (theLink.reader.joinable()) return;
  theLink.readSize = size;
  theLink.captureTimeout = timeout.value_or(std::chrono::seconds(DefaultCaptureTimeoutSeconds(size, lineParams)));
  // Counted from before the open, so the time the port takes to open comes off the capture's.
  theLink.captureDeadline = std::chrono::steady_clock::now() + theLink.captureTimeout;
  theLink.ownerWindow = window;
  StartOnPort(portName, lineParams, MonitorReaderThread);
}

bool IsRunOpen() { return theLink.reader.joinable(); }

void StopReader() {
  if (!theLink.reader.joinable()) return;
  {
    // From here on the reader posts nothing, whatever its read brought.
    const std::lock_guard lock(theLink.postMutex);
    theLink.stopRequested = true;
  }
  // Harmless when the reader has ended: nothing reads the port any more.
  theLink.port->Wake();
  theLink.reader.join();
}

void ClosePort() {
  // The reader uses the port until it is joined, so the port goes only after that.
  StopReader();
  theLink.port.reset();
  {
    const std::lock_guard lock(theLink.resultsMutex);
    theLink.found.clear();
    theLink.foundPosted = false;
  }
  // A caller that wants to keep a stopped capture copies its text between StopReader and this
  // call.
  theLink.receivedText.clear();
  theLink.readSize = 0;
  ClearProgress();
}

const std::string& GetReceivedText() { return theLink.receivedText; }

int GetBytesReceived() { return theLink.bytesReceived; }

std::optional<FoundBurst> TakeFoundBurst() {
  const std::lock_guard lock(theLink.resultsMutex);
  if (theLink.found.empty()) return std::nullopt;
  FoundBurst found = std::move(theLink.found.front());
  theLink.found.pop_front();
  // Publish posts again only once this flag is down, so the owner must take bursts until none is
  // left: three queued bursts may have brought a single message.
  if (theLink.found.empty()) theLink.foundPosted = false;
  return found;
}

SyncFailure GetSyncFailure() {
  const std::lock_guard lock(theLink.resultsMutex);
  return theLink.syncFailure;
}

const std::optional<std::string>& GetPortFailure() { return theLink.portFailure; }

const std::optional<ReceiverChoice>& GetReceiverChoice() { return theLink.receiverChoice; }

std::optional<std::chrono::milliseconds> GetHandOverLatency() {
  if (!theLink.port) return std::nullopt;
  return theLink.port->HandOverLatency();
}

