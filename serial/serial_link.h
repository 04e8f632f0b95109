// The serial link: the one connection to the GPS receiver. A start opens and
// configures the port and starts a reader thread; the reader posts exactly one
// of the messages in port_messages.h to the owner window and ends. The window
// reads the results while handling that message, then calls ClosePort(),
// which makes the link idle again. At most one run is open at a time.
//
// Every function here belongs to the window's thread. The results are written
// by the reader before it posts and read by the window after the message
// arrives, so they need no lock.
#pragma once

#include "framework/message_target.h"
#include "nmea/found_burst.h"
#include "nmea/sync_failure.h"
#include "platform/serial_device.h"

#include <chrono>
#include <optional>
#include <string>

// A synchronisation run reads at most SYNC_ATTEMPTS chunks of SYNC_CHUNK_SIZE
// bytes, each read waiting by the port's timeouts rule, and frames what they
// bring as one stream: a sentence that spans two chunks is found whole. It
// dates the sentences of the wanted kind that hold a true time by their
// bursts and takes the one their comparison agrees on (nmea/sync_stream.h).
constexpr int SYNC_CHUNK_SIZE = 256;
constexpr int SYNC_ATTEMPTS = 20;

// Starts a synchronisation run looking for a sentence of `kind` (such as
// "$GPZDA") on `portName` configured by `lineParams` ("baud=4800 parity=N
// data=8 stop=1"), reporting to `window`. Returns 0, changing nothing, while a
// run is open (running, or finished but not yet closed); 1 otherwise, also
// when the port could not be opened or configured: then GetPortFailure says
// why, for the caller to show or print, and no message will follow.
int StartSyncRead(const std::string& kind, const std::string& portName, const std::string& lineParams, HWND window);

// Starts a feed run for a time service on `portName`: it reads until
// ClosePort and hands up each burst of `kind` dated from its start, one by
// one (nmea/sync_stream.h's TakeDatedBursts), posting WM_PORT_SYNC_FOUND
// whenever bursts wait to be taken (at most one message until they are), and
// WM_PORT_SYNC_FAILED when the port fails (a receiver unplugged), after which
// it reads no more. Returns and fails to start as StartSyncRead does.
int StartFeedRead(const std::string& kind, const std::string& portName, const std::string& lineParams, HWND window);

// Starts a monitor run: a capture of `size` bytes, reported to `window`. It
// reads across the receiver's pauses until it has them all or `timeout`
// (DefaultCaptureTimeoutSeconds unless given) has passed since the start,
// and then posts WM_PORT_MONITOR_DONE with what came: fewer bytes than
// `size` after a timeout. What came so far is posted as it comes
// (WM_PORT_PROGRESS). Does nothing while a run is open; a port that cannot
// be had fails as above, with GetPortFailure saying why.
void StartMonitorRead(const std::string& portName, const std::string& lineParams, int size, HWND window,
                      std::optional<std::chrono::seconds> timeout = std::nullopt);

// What an open run has received so far, for its owner to show while it
// waits.
struct ReadProgress {
  std::string bytes;  // every byte the run has received so far, as they came
  int wanted = 0;     // how many bytes the run reads in all (a capture's size)
  std::chrono::steady_clock::duration waited{};   // since the run began
  std::chrono::steady_clock::duration timeout{};  // how long it waits at most
  // Of a synchronisation: what it has seen of the wanted kind so far; the
  // bytes are left out.
  std::optional<SyncFailure> seen;
};

// The open run's progress since the last call, once for each
// WM_PORT_PROGRESS; none when nothing came since, and once the run is
// closed (a progress message handled after ClosePort finds nothing).
std::optional<ReadProgress> TakeReadProgress();

// Whether a run is open: running, or finished but not yet closed.
bool IsRunOpen();

// Ends the open run, if any: a reader still running is woken from its read,
// posts nothing from then on, and is joined. Closes the port and empties the
// received text and what a synchronisation found and was not taken; the byte
// count and what a synchronisation saw stay. Harmless with no run open.
void ClosePort();

// Stops the open run's reader, as ClosePort does, but closes nothing and
// keeps what it received: a read stopped by the caller's own time limit
// leaves its bytes in GetReceivedText() and GetBytesReceived(). The caller
// ends the run with ClosePort. Harmless with no run open.
void StopReader();

// Why the latest start that a run did not refuse could not open or configure
// its port: the device and the cause, such as "/dev/ttyUSB0: no such
// device"; none when it opened the port.
const std::optional<std::string>& GetPortFailure();

// Which of a relay's receivers the run read, where the port name named none
// of the several that gpsd serves: the first that sent. None otherwise, and
// until a read brought bytes. Kept after ClosePort, until the next start.
const std::optional<ReceiverChoice>& GetReceiverChoice();

// Every byte of the last read as it came, NUL bytes and binary frames
// included, GetBytesReceived() of them; after a read that failed
// (WM_PORT_MONITOR_FAILED), what it received before the port failed.
const std::string& GetReceivedText();

// The number of bytes of the last read, NUL bytes included, a failed read's
// included; 0 from the start of each read until it ends.
int GetBytesReceived();

// After WM_PORT_SYNC_FOUND: what the synchronisation run found, handed over
// once; none before, and after it was taken. Of a feed run, the oldest burst
// not yet taken: take until none is left.
std::optional<FoundBurst> TakeFoundBurst();

// What the synchronisation run saw of the wanted kind (nmea/sync_failure.h),
// to tell why it failed: after WM_PORT_SYNC_FAILED, or after ClosePort has
// stopped a run that was still reading; of a feed run, while it reads, what
// came since its last burst was handed up. Kept until the next
// synchronisation starts.
SyncFailure GetSyncFailure();

// How long the open port may hold received bytes before handing them over,
// where its driver says (a USB adapter's latency timer); none otherwise, and
// with no port open.
std::optional<std::chrono::milliseconds> GetHandOverLatency();
