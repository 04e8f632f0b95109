#include "nmea/build_date.h"
#include "nmea/burst_choice.h"
#include "nmea/time_sentence_search.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "platform/thread_priority.h"

#include <algorithm>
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

// Each reader owns one buffer of its read size. What a read puts there is
// counted bytes, not a C string: a receiver's binary frames (UBX, SiRF) and a
// line glitch bring NUL bytes that end no text.
std::vector<char> ReadBuffer(int readSize) {
  return std::vector<char>(static_cast<std::size_t>(readSize < 0 ? 0 : readSize));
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

// When the sentence whose CR is at `crInChunk` of the chunk of `chunkSize`
// bytes that ends the stream began its second.
SentenceTiming TimingInChunk(const std::string& sentence, int chunkSize, std::size_t crInChunk) {
  const std::size_t chunkStart = theLink.syncStream.bytes.size() - static_cast<std::size_t>(chunkSize);
  const std::size_t cr = chunkStart + crInChunk;
  return TimeSentence(theLink.syncStream, cr - sentence.size(), cr, theLink.byteTime);
}

// A relay (gpsd) hands each line over when it has it, at the pace of the line
// behind it, which it reports; one that has not reported it cannot be dated
// from its bytes' pace.
void TakeRelayedLinePace() {
  if (!theLink.port->IsRelay()) return;
  const std::optional<LineParams> line = theLink.port->RelayedLine();
  theLink.byteTime = line ? ByteTime(*line) : std::chrono::nanoseconds::zero();
}

// Through a relay of whole lines, a receiver port that holds its bytes back
// (beyond the millisecond to which clock values are kept) hides when each
// line really ended.
std::chrono::nanoseconds RelayHoldBack() {
  if (!theLink.port->IsRelay()) return std::chrono::nanoseconds::zero();
  const std::optional<std::chrono::milliseconds> holdBack = theLink.port->HandOverLatency();
  if (!holdBack || *holdBack <= std::chrono::milliseconds(1)) return std::chrono::nanoseconds::zero();
  return *holdBack;
}

// What a run found, with the chunk each came in.
struct FoundSoFar {
  std::vector<TimedSentence> sentences;
  std::vector<std::string> receivedTexts;
  std::vector<int> bytesReceived;
};

// Gathers what the chunk just read brought of the wanted kind, and of its
// twins, for the reason of a failure.
void NoteWhatCame(const TimeSentenceSearch& search) {
  SyncFailure& seen = theLink.syncFailure;
  seen.strongest = StrongerFault(seen.strongest, search.passedOver);
  seen.passedOver += search.passedOverCount;
  if (seen.twinKind.empty()) seen.twinKind = TwinKindIn(theLink.wantedKind, theLink.receivedText);
}

// Every sentence of the wanted kind with a true time in the last chunk, timed.
void FindInLastChunk(FoundSoFar& found) {
  std::size_t from = 0;
  while (from < theLink.receivedText.size()) {
    const TimeSentenceSearch search =
        FindTimeSentence(theLink.wantedKind, theLink.receivedText.substr(from), kBuildDate);
    NoteWhatCame(search);
    if (search.sentence.empty()) return;
    const std::size_t cr = from + search.end;
    found.sentences.push_back({search.sentence, TimingInChunk(search.sentence, theLink.bytesReceived, cr)});
    found.receivedTexts.push_back(theLink.receivedText);
    found.bytesReceived.push_back(theLink.bytesReceived);
    from = cr;
  }
}

// Once a read has ended by a second's silence, the next burst may be a second
// or more away (a receiver that sends every 2 s, or drops a second), or never
// come (a receiver that fell quiet); and once a sentence was found, a later
// read only looks for a better one. Such reads end no later than the
// listening time leaves, plus two bursts' length, where the port's own
// timeouts would wait over four minutes for a chunk from a receiver that
// fell quiet.
void BoundTheWaitForTheNextBurst() {
  using std::chrono::milliseconds;
  const auto listened = std::chrono::steady_clock::now() - theLink.syncStream.listeningSince;
  const auto left = std::max(std::chrono::duration_cast<milliseconds>(kListeningTime - listened), milliseconds(0));
  theLink.port->SetTimeouts({milliseconds(1000), milliseconds(0), left + 2 * kLongestBurst, milliseconds(0),
                             milliseconds(0)});
}

// Makes the sentence at `taken` the found one and reports it: returns the
// reader's exit code.
int TakeAndPost(const FoundSoFar& found, std::size_t taken) {
  theLink.foundSentence = found.sentences[taken].sentence;
  theLink.foundTiming = found.sentences[taken].timing;
  theLink.foundTiming->relayHeldBackUpTo = RelayHoldBack();
  theLink.receivedText = found.receivedTexts[taken];
  theLink.bytesReceived = found.bytesReceived[taken];
  PostToOwner(WM_PORT_SYNC_FOUND);
  return 0;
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
  // The port was purged just before: from here on it has heard everything.
  theLink.syncStream = ReceivedStream{};
  theLink.syncStream.listeningSince = std::chrono::steady_clock::now();
  FoundSoFar found;
  int attempt = 0;
  for (; attempt < SYNC_ATTEMPTS; ++attempt) {
    const int read = ReadChunk(buffer.data(), theLink.readSize);
    theLink.syncFailure.bytes += theLink.bytesReceived;
    if (!read) {
      // ClosePort wakes the port, which fails the pending read and every
      // later one, so a stop always shows here first.
      if (theLink.stopRequested) return -1;
      theLink.syncFailure.portFailed = true;
      continue;
    }
    AddToSyncStream(buffer.data(), theLink.bytesReceived);
    TakeRelayedLinePace();
    // Each chunk is searched by itself: a sentence cut by a chunk boundary is
    // not found, and the receiver's next copy of it has to lie in one chunk.
    // Copies without a true time are passed over, and reading goes on.
    FindInLastChunk(found);
    // A read that got nothing waited its whole timeout: the receiver has
    // stopped, and nothing better will come.
    const ReceivedStream& stream = theLink.syncStream;
    Listening listening;
    listening.since = stream.listeningSince;
    listening.now = std::chrono::steady_clock::now();
    listening.stillSending = theLink.bytesReceived == theLink.readSize;
    listening.lastChance = attempt + 1 == SYNC_ATTEMPTS || theLink.bytesReceived == 0;
    listening.latestBurstStart = LatestBurstStart(stream, theLink.byteTime);
    if (!stream.pieces.empty()) {
      listening.firstHeard = stream.pieces.front().at;
      listening.nextReadTakes = (listening.now - *listening.firstHeard) * theLink.readSize /
                                static_cast<long long>(stream.bytes.size());
    }
    if (const std::optional<std::size_t> taken = ChooseTimedSentence(found.sentences, listening).taken) {
      return TakeAndPost(found, *taken);
    }
    if (listening.lastChance) {
      ++attempt;
      break;
    }
    if (!listening.stillSending || !found.sentences.empty()) BoundTheWaitForTheNextBurst();
  }
  // Reads that failed, up to the last one: the best of what came before.
  Listening over;
  over.lastChance = true;
  if (const std::optional<std::size_t> taken = ChooseTimedSentence(found.sentences, over).taken) {
    return TakeAndPost(found, *taken);
  }
  theLink.syncFailure.attemptsUsedUp = attempt == SYNC_ATTEMPTS;
  PostToOwner(WM_PORT_SYNC_FAILED);
  return -1;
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
      PostProgress({captured, theLink.readSize, std::chrono::steady_clock::now() - began, theLink.captureTimeout});
    }
  }
  PostToOwner(WM_PORT_MONITOR_DONE);
  return 0;
}
