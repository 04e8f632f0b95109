#include "nmea/build_date.h"
#include "nmea/time_sentence_search.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"

#include <cstddef>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

void PostToOwner(UINT message) {
  const std::lock_guard lock(theLink.postMutex);
  if (!theLink.stopRequested) PostMessage(theLink.ownerWindow, message, 0, 0);
}

// Each reader owns one buffer, one byte longer than its reads for the NUL
// that ends the received text; it starts cleared.
std::vector<char> ReadBuffer(int readSize) {
  return std::vector<char>(static_cast<std::size_t>(readSize < 0 ? 0 : readSize) + 1, '\0');
}

// Adds the last read's `count` bytes to the run's stream, each piece with its
// arrival: bytes that came out of the port together share a moment.
void AddToSyncStream(const char* buffer, int count) {
  ReceivedStream& stream = theLink.syncStream;
  for (int offset = 0; offset < count; ++offset) {
    const auto arrival = theLink.port->ArrivalTime(offset);
    if (!arrival) break;
    stream.bytes += buffer[offset];
    if (!stream.pieces.empty() && stream.pieces.back().at == *arrival) {
      stream.pieces.back().end = stream.bytes.size();
    } else {
      stream.pieces.push_back({stream.bytes.size(), *arrival});
    }
  }
}

// When the found sentence's second began; its CR is at `crInChunk` of the
// chunk of `chunkSize` bytes that ends the stream.
SentenceTiming FoundSentenceTiming(int chunkSize, std::size_t crInChunk) {
  const std::size_t chunkStart = theLink.syncStream.bytes.size() - static_cast<std::size_t>(chunkSize);
  const std::size_t cr = chunkStart + crInChunk;
  return TimeSentence(theLink.syncStream, cr - theLink.foundSentence.size(), cr, theLink.byteTime);
}

// A run that began listening inside a burst sees no silence before it, but
// the next burst comes within a second: a sentence timed from its own end is
// passed over while the run has listened less than this, and kept in case
// nothing better comes.
constexpr std::chrono::milliseconds kWaitForABurstStart{2500};

struct Fallback {
  std::string sentence;
  SentenceTiming timing;
  std::string receivedText;
  int bytesReceived = 0;
};

bool IsWorthWaitingForABurstStart() {
  return theLink.foundTiming->basis == TimingBasis::SentenceEnd &&
         std::chrono::steady_clock::now() - theLink.syncStream.listeningSince < kWaitForABurstStart;
}

void TakeBack(const Fallback& passed) {
  theLink.foundSentence = passed.sentence;
  theLink.foundTiming = passed.timing;
  theLink.receivedText = passed.receivedText;
  theLink.bytesReceived = passed.bytesReceived;
}

}  // namespace

// A failed read keeps what it received before the port failed.
int ReadChunk(char* buffer, int size) {
  theLink.bytesReceived = 0;
  const int count = theLink.port->Read(buffer, size);
  const int received = count < 0 ? theLink.port->ReceivedBeforeFailure() : count;
  theLink.bytesReceived = received;
  buffer[received] = '\0';
  theLink.receivedText = buffer;
  return count < 0 ? 0 : 1;
}

int SyncReaderThread() {
  theLink.readSize = SYNC_CHUNK_SIZE;
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  // The port was purged just before: from here on it has heard everything.
  theLink.syncStream = ReceivedStream{};
  theLink.syncStream.listeningSince = std::chrono::steady_clock::now();
  std::optional<Fallback> fallback;
  for (int attempt = 0; attempt < SYNC_ATTEMPTS; ++attempt) {
    if (!ReadChunk(buffer.data(), theLink.readSize)) {
      // ClosePort wakes the port, which fails the pending read and every
      // later one, so a stop always shows here first.
      if (theLink.stopRequested) return -1;
      continue;
    }
    AddToSyncStream(buffer.data(), theLink.bytesReceived);
    // Each chunk is searched by itself: a sentence cut by a chunk boundary is
    // not found, and the receiver's next copy of it has to lie in one chunk.
    // Copies without a true time are passed over, and reading goes on.
    const TimeSentenceSearch search = FindTimeSentence(theLink.wantedKind, theLink.receivedText, kBuildDate);
    if (search.passedOver != TimeSentenceFault::kNone) theLink.passedOver = search.passedOver;
    theLink.foundSentence = search.sentence;
    if (!theLink.foundSentence.empty()) {
      theLink.foundTiming = FoundSentenceTiming(theLink.bytesReceived, search.end);
      if (!IsWorthWaitingForABurstStart()) {
        PostToOwner(WM_PORT_SYNC_FOUND);
        return 0;
      }
      if (!fallback) {
        fallback = Fallback{theLink.foundSentence, *theLink.foundTiming, theLink.receivedText,
                                theLink.bytesReceived};
      }
      theLink.foundSentence.clear();
      theLink.foundTiming.reset();
    }
    // A read cut short by a second's silence: the receiver has gone quiet,
    // and no later burst is worth waiting for.
    if (fallback && theLink.bytesReceived < theLink.readSize) break;
  }
  if (fallback) {
    TakeBack(*fallback);
    PostToOwner(WM_PORT_SYNC_FOUND);
    return 0;
  }
  PostToOwner(WM_PORT_SYNC_FAILED);
  return -1;
}

int MonitorReaderThread() {
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  if (ReadChunk(buffer.data(), theLink.readSize)) {
    PostToOwner(WM_PORT_MONITOR_DONE);
    return 0;
  }
  if (theLink.stopRequested) return -1;
  PostToOwner(WM_PORT_MONITOR_FAILED);
  return -1;
}
