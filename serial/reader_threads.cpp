#include "nmea/build_date.h"
#include "nmea/time_sentence_search.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"

#include <cstddef>
#include <vector>

namespace {

void PostToOwner(UINT message) { PostMessage(theLink.ownerWindow, message, 0, 0); }

// Each reader owns one buffer, one byte longer than its reads for the NUL
// that ends the received text; it starts cleared.
std::vector<char> ReadBuffer(int readSize) {
  return std::vector<char>(static_cast<std::size_t>(readSize < 0 ? 0 : readSize) + 1, '\0');
}

}  // namespace

int ReadChunk(char* buffer, int size) {
  theLink.bytesReceived = 0;
  const int count = theLink.port->Read(buffer, size);
  if (count < 0) return 0;
  theLink.bytesReceived = count;
  buffer[count] = '\0';
  theLink.receivedText = buffer;
  return 1;
}

int SyncReaderThread() {
  theLink.readSize = SYNC_CHUNK_SIZE;
  std::vector<char> buffer = ReadBuffer(theLink.readSize);
  for (int attempt = 0; attempt < SYNC_ATTEMPTS; ++attempt) {
    if (!ReadChunk(buffer.data(), theLink.readSize)) {
      // ClosePort wakes the port, which fails the pending read and every
      // later one, so a stop always shows here first.
      if (theLink.stopRequested) return -1;
      continue;
    }
    // Each chunk is searched by itself: a sentence cut by a chunk boundary is
    // not found, and the receiver's next copy of it has to lie in one chunk.
    // Copies without a true time are passed over, and reading goes on.
    const TimeSentenceSearch search = FindTimeSentence(theLink.wantedKind, theLink.receivedText, kBuildDate);
    if (search.passedOver != TimeSentenceFault::kNone) theLink.passedOver = search.passedOver;
    theLink.foundSentence = search.sentence;
    if (!theLink.foundSentence.empty()) {
      // When the CR after it came out of the port.
      theLink.foundSentenceEnd = theLink.port->ArrivalTime(static_cast<int>(search.end));
      PostToOwner(WM_PORT_SYNC_FOUND);
      return 0;
    }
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
