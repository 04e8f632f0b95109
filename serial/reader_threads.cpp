#include "nmea/build_date.h"
#include "nmea/relay_pace.h"
#include "nmea/sync_stream.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"
#include "serial/read_pieces.h"
#include "serial/serial_link.h"
#include "platform/thread_priority.h"

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void PostToOwner(UINT message) {
  const std::lock_guard lock(theLink.postMutex);
  if (!theLink.stopRequested) PostMessage(theLink.ownerWindow, message, 0, 0);
}

// Each reader owns one buffer of its read size. What a read puts there is
// counted bytes, not a C string: a receiver's binary frames (UBX, SiRF) and a
// line glitch bring NUL bytes that end no text.
std::vector<char> ReadBuffer(int readSize) {
  return std::vector<char>(static_cast<std::size_t>(readSize < 0 ? 0 : readSize));
}

// How fast the run's bytes came down the receiver's line: at the pace its
// settings give, or, through a relay (gpsd) that sets up the line itself,
// as the relayed lines show it.
class CRunPace {
 public:
  LinePace Of(const SyncStream& run) {
    if (!theLink.port->IsRelay()) return {theLink.byteTime, false, 1};
    return m_relayed.Of(run.Received(), theLink.port->RelayedLine());
  }

 private:
  RelayPaceOfRun m_relayed;
};

// Through a relay of whole lines, a receiver port that holds its bytes back
// (beyond the millisecond to which clock values are kept) hides when each
// line really ended.
std::chrono::nanoseconds RelayHoldBack() {
  if (!theLink.port->IsRelay()) return std::chrono::nanoseconds::zero();
  const std::optional<std::chrono::milliseconds> holdBack = theLink.port->HandOverLatency();
  if (!holdBack || *holdBack <= std::chrono::milliseconds(1)) return std::chrono::nanoseconds::zero();
  return *holdBack;
}

// A read waits no longer than the run's choice will: once it knows by when
// it takes what it has. And once a read has ended by a second's silence, the
// next burst may be a second or more away (a receiver that sends every 2 s,
// or drops a second), or never come (a receiver that fell quiet): such a
// read ends no later than the listening time leaves, plus two bursts'
// length, where the port's own timeouts would wait over four minutes for a
// chunk from a receiver that fell quiet.
void BoundTheNextRead(const SyncStream& run, bool lastEndedBySilence) {
  using std::chrono::milliseconds;
  const auto now = std::chrono::steady_clock::now();
  std::optional<milliseconds> limit;
  if (const std::optional<SteadyTime>& decideBy = run.DecideBy()) {
    limit = std::max(std::chrono::ceil<milliseconds>(*decideBy - now), milliseconds(1));
  } else if (lastEndedBySilence) {
    const auto listened = now - run.Received().listeningSince;
    limit = std::max(std::chrono::duration_cast<milliseconds>(kListeningTime - listened), milliseconds(0)) +
            2 * kLongestBurst;
  }
  if (limit) theLink.port->SetTimeouts({milliseconds(1000), milliseconds(0), *limit, milliseconds(0), milliseconds(0)});
}

// Hands what the run found up to the window: returns the reader's exit code.
int Post(FoundBurst found) {
  found.timing.relayHeldBackUpTo = RelayHoldBack();
  {
    const std::lock_guard lock(theLink.resultsMutex);
    theLink.found.push_back(std::move(found));
    theLink.foundPosted = true;
  }
  PostToOwner(WM_PORT_SYNC_FOUND);
  return 0;
}

// A feed's bursts and what it saw, where the owner takes them while the
// reader reads on; one message until they are taken.
void Publish(std::vector<FoundBurst> bursts, const SyncFailure& seen) {
  bool post = false;
  {
    const std::lock_guard lock(theLink.resultsMutex);
    theLink.syncFailure = seen;
    for (FoundBurst& found : bursts) {
      found.timing.relayHeldBackUpTo = RelayHoldBack();
      theLink.found.push_back(std::move(found));
    }
    post = !theLink.found.empty() && !theLink.foundPosted;
    theLink.foundPosted = theLink.foundPosted || post;
  }
  if (post) PostToOwner(WM_PORT_SYNC_FOUND);
}

// What a feed tells of a time that reached no sample counts from the last
// sample on: a cold start's void sentences hours ago say nothing of why the
// samples stopped now.
void StartAfresh(SyncFailure& seen) {
  SyncFailure fresh;
  fresh.kind = seen.kind;
  fresh.port = seen.port;
  fresh.bytes = seen.bytes;
  fresh.reads = seen.reads;
  seen = fresh;
}

}  // namespace

// A failed read keeps what it received before the port failed.
int ReadChunk(char* buffer, int size) {
  theLink.bytesReceived = 0;
  const int count = theLink.port->Read(buffer, size);
  const int received = count < 0 ? theLink.port->ReceivedBeforeFailure() : count;
  theLink.bytesReceived = received;
  theLink.receivedText.assign(buffer, static_cast<std::size_t>(received));
  if (!theLink.receiverChoice) theLink.receiverChoice = theLink.port->ChosenReceiver();
  return count < 0 ? 0 : 1;
}

int SyncReaderThread() {
  RaiseThreadPriority();
  theLink.readSize = SYNC_CHUNK_SIZE;
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  SyncFailure& seen = theLink.syncFailure;
  // The port was purged just before: from here on it has heard everything.
  SyncStream run(theLink.wantedKind, kBuildDate, std::chrono::steady_clock::now());
  CRunPace pace;
  bool lastEndedBySilence = false;
  bool firstRead = true;
  int attempt = 0;
  while (attempt < SYNC_ATTEMPTS) {
    if (!firstRead) BoundTheNextRead(run, lastEndedBySilence);
    firstRead = false;
    const int read = ReadChunk(buffer.data(), theLink.readSize);
    seen.bytes += theLink.bytesReceived;
    // ClosePort wakes the port, which fails the pending read and every later
    // one, so a stop always shows here first; the read it stopped is no read
    // the run made.
    if (!read && theLink.stopRequested) return -1;
    ++seen.reads;
    if (!read) {
      seen.portFailed = true;
      ++attempt;
      continue;
    }
    run.Add(std::string_view(buffer.data(), static_cast<std::size_t>(theLink.bytesReceived)),
            PiecesOfLastRead(*theLink.port, theLink.bytesReceived), seen);
    lastEndedBySilence = theLink.bytesReceived < theLink.readSize;
    const auto now = std::chrono::steady_clock::now();
    if (std::optional<FoundBurst> found = run.Choose(pace.Of(run), now, false, seen)) return Post(std::move(*found));
    PostProgress({{}, 0, now - run.Received().listeningSince, {}, seen});
    // A read that got nothing waited its whole timeout: the receiver has
    // stopped, and nothing better will come.
    if (theLink.bytesReceived == 0) {
      ++attempt;
      break;
    }
    // Bytes that had waited in a buffer come many reads' worth at once: a
    // read of them heard nothing of the receiver as it is now.
    if (!run.DrainingABacklog()) ++attempt;
  }
  // The reads are spent or the receiver has stopped: the best of what came.
  if (std::optional<FoundBurst> found = run.Choose(pace.Of(run), std::chrono::steady_clock::now(), true, seen)) {
    return Post(std::move(*found));
  }
  seen.attemptsUsedUp = attempt == SYNC_ATTEMPTS;
  PostToOwner(WM_PORT_SYNC_FAILED);
  return -1;
}

int FeedReaderThread() {
  RaiseThreadPriority();
  theLink.readSize = SYNC_CHUNK_SIZE;
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  SyncFailure seen;
  {
    const std::lock_guard lock(theLink.resultsMutex);
    seen = theLink.syncFailure;
  }
  SyncStream run(theLink.wantedKind, kBuildDate, std::chrono::steady_clock::now());
  CRunPace pace;
  for (;;) {
    const int read = ReadChunk(buffer.data(), theLink.readSize);
    if (!read && theLink.stopRequested) return -1;
    seen.bytes += theLink.bytesReceived;
    ++seen.reads;
    if (!read) {
      seen.portFailed = true;
      Publish({}, seen);
      PostToOwner(WM_PORT_SYNC_FAILED);
      return -1;
    }
    run.Add(std::string_view(buffer.data(), static_cast<std::size_t>(theLink.bytesReceived)),
            PiecesOfLastRead(*theLink.port, theLink.bytesReceived), seen);
    std::vector<FoundBurst> bursts = run.TakeDatedBursts(pace.Of(run), seen);
    if (!bursts.empty()) StartAfresh(seen);
    Publish(std::move(bursts), seen);
  }
}

// A capture reads across the receiver's pauses until it has its size or its
// time is up. Each read ends after a short while with what came, so that the
// owner sees the bytes as they arrive; what came so far stays in the link's
// state, for a caller that stops the reader to keep.
int MonitorReaderThread() {
  using std::chrono::milliseconds;
  constexpr milliseconds kShownEvery{250};
  const auto began = std::chrono::steady_clock::now();
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  std::string captured;
  theLink.bytesReceived = 0;
  theLink.receivedText.clear();
  while (static_cast<int>(captured.size()) < theLink.readSize) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(theLink.captureDeadline - std::chrono::steady_clock::now());
    if (left <= milliseconds(0)) break;
    theLink.port->SetTimeouts(
        {kShownEvery, milliseconds(0), std::min(left, kShownEvery), milliseconds(0), milliseconds(0)});
    const int read = ReadChunk(buffer.data(), theLink.readSize - static_cast<int>(captured.size()));
    const bool cameMore = !theLink.receivedText.empty();
    captured += theLink.receivedText;
    theLink.receivedText = captured;
    theLink.bytesReceived = static_cast<int>(captured.size());
    if (!read) {
      if (theLink.stopRequested) return -1;
      PostToOwner(WM_PORT_MONITOR_FAILED);
      return -1;
    }
    if (cameMore) {
      PostProgress({captured, theLink.readSize, std::chrono::steady_clock::now() - began, theLink.captureTimeout,
                    std::nullopt});
    }
  }
  PostToOwner(WM_PORT_MONITOR_DONE);
  return 0;
}
