// The serial link's reader on arbitrary bytes from the line, read through
// the real reader routines from a port that hands them over in pieces: the
// first input byte picks the piece length (1 to 64 bytes), whether a pause
// comes before each piece that starts with '$', whether the port fails after
// its last byte (a receiver unplugged) and which time sentence the
// synchronisation wants; the rest is what the receiver sent. Besides crashes
// and sanitizer reports it checks that the bytes stay bytes: the monitor's
// capture is every byte sent, NUL bytes and binary frames included, and its
// count; a sentence handed up for the clock is a slice of what was sent, of
// the wanted kind, with a true time and its checksum's verdict; the visible
// form shows every byte.
#include "nmea/build_date.h"
#include "nmea/capture_scan.h"
#include "nmea/sentence.h"
#include "nmea/time_sentence_kinds.h"
#include "nmea/time_validity.h"
#include "platform/read_arrivals.h"
#include "platform/serial_device.h"
#include "report/visible_bytes.h"
#include "serial/link_internals.h"
#include "serial/link_state.h"
#include "serial/port_messages.h"
#include "tests/fuzz/fuzz_checks.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;

class PiecewisePort : public SerialDevice {
 public:
  PiecewisePort(std::string_view line, std::size_t pieceLength, bool pauseBeforeDollar, bool failAtEnd)
      : m_rest(line), m_pieceLength(pieceLength), m_pauseBeforeDollar(pauseBeforeDollar), m_failAtEnd(failAtEnd) {}

  bool SetTimeouts(const SerialTimeouts&) override { return true; }
  bool Configure(const LineParams&) override { return true; }
  void Purge() override {}
  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }
  std::optional<std::chrono::steady_clock::time_point> ArrivalTime(int offset) const override {
    return m_arrivals.At(offset);
  }
  void Wake() override {}

  // Fills the read piece by piece; a port with nothing left has lost its
  // receiver, as has one that fails at the end of what it had.
  int Read(char* buffer, int size) override {
    m_arrivals.Clear();
    int count = 0;
    while (count < size && !m_rest.empty()) {
      const std::size_t length = std::min({m_pieceLength, m_rest.size(), static_cast<std::size_t>(size - count)});
      if (m_pauseBeforeDollar && m_rest.front() == '$') m_now += 100ms;
      std::memcpy(buffer + count, m_rest.data(), length);
      m_rest.remove_prefix(length);
      count += static_cast<int>(length);
      m_now += 2ms * static_cast<int>(length);
      m_arrivals.Add(count, m_now);
    }
    if (m_rest.empty() && (count == 0 || m_failAtEnd)) return m_arrivals.Finish(-1);
    return m_arrivals.Finish(count);
  }

 private:
  std::string_view m_rest;
  std::size_t m_pieceLength;
  bool m_pauseBeforeDollar;
  bool m_failAtEnd;
  std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::now();
  ReadArrivals m_arrivals;
};

class MessageRecorder : public CMessageTarget {
 public:
  // A run's progress on its way is no message of its end.
  void PostMessage(UINT message, WPARAM, LPARAM) override {
    if (message != WM_PORT_PROGRESS) messages.push_back(message);
  }
  std::vector<UINT> messages;
};

// A fresh run on `port`, as a start leaves the link's state.
void StartRun(std::unique_ptr<SerialDevice> port, MessageRecorder& window, const std::string& kind) {
  theLink.port = std::move(port);
  theLink.ownerWindow = &window;
  theLink.wantedKind = kind;
  theLink.byteTime = 2ms;
  theLink.bytesReceived = 0;
  theLink.receivedText.clear();
  theLink.found.clear();
  theLink.foundPosted = false;
  theLink.syncFailure = SyncFailure{};
  theLink.stopRequested = false;
}

bool IsShownAsItIs(char c) { return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r' || c == '\n'; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return upper(x) == upper(y);
         });
}

void CheckMonitorRun(std::string_view line, std::size_t pieceLength, bool pause, bool failAtEnd) {
  MessageRecorder window;
  StartRun(std::make_unique<PiecewisePort>(line, pieceLength, pause, failAtEnd), window, "");
  theLink.readSize = static_cast<int>(line.size()) + 1;
  // A capture reads until its time is up: here the port's end ends it first.
  theLink.captureTimeout = std::chrono::hours(1);
  theLink.captureDeadline = std::chrono::steady_clock::now() + theLink.captureTimeout;
  MonitorReaderThread();
  FUZZ_CHECK(window.messages.size() == 1);
  // All of it, in one read that ended early or failed after it.
  FUZZ_CHECK(theLink.bytesReceived == static_cast<int>(line.size()));
  FUZZ_CHECK(theLink.receivedText == line);

  const std::string visible = VisibleBytes(theLink.receivedText);
  FUZZ_CHECK(std::all_of(visible.begin(), visible.end(), IsShownAsItIs));
  const auto hidden = static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return !IsShownAsItIs(c); }));
  FUZZ_CHECK(visible.size() == line.size() + 3 * hidden);

  std::set<std::string> kinds;
  const CaptureTally tally = TallyCapture(theLink.receivedText, MonitorPrefixes(), kinds);
  FUZZ_CHECK(tally.checksumErrors >= 0 && tally.checksumErrors <= tally.recognised);
  theLink.port.reset();
}

void CheckSyncRun(std::string_view line, std::size_t pieceLength, bool pause, bool failAtEnd,
                  const std::string& kind) {
  MessageRecorder window;
  StartRun(std::make_unique<PiecewisePort>(line, pieceLength, pause, failAtEnd), window, kind);
  const int exitCode = SyncReaderThread();
  FUZZ_CHECK(window.messages.size() == 1);
  FUZZ_CHECK(theLink.syncFailure.bytes <= static_cast<long long>(line.size()));
  if (window.messages.front() == WM_PORT_SYNC_FOUND) {
    FUZZ_CHECK(exitCode == 0);
    FUZZ_CHECK(theLink.found.size() == 1);
    const std::string& found = theLink.found.front().sentence;
    FUZZ_CHECK(line.find(found) != std::string_view::npos);
    FUZZ_CHECK(EqualIgnoringCase(std::string_view(found).substr(0, kind.size()), kind));
    FUZZ_CHECK(JudgeTimeSentence(found, kBuildDate) == TimeSentenceFault::kNone);
    FUZZ_CHECK(theLink.found.front().checksumValid == (IsChecksumValid(found) != 0));
  } else {
    FUZZ_CHECK(window.messages.front() == WM_PORT_SYNC_FAILED && exitCode == -1);
    FUZZ_CHECK(theLink.found.empty());
    FUZZ_CHECK(theLink.syncFailure.attemptsUsedUp);
    FUZZ_CHECK((theLink.syncFailure.passedOver == 0) == (theLink.syncFailure.strongest == TimeSentenceFault::kNone));
  }
  theLink.port.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 8192) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t pieceLength = 1 + (mode & 0x3F);
  const bool pause = (mode & 0x40) != 0;
  const bool failAtEnd = (mode & 0x80) != 0;
  const std::string kind(kTimeSentenceKinds[mode % kTimeSentenceKinds.size()]);
  CheckMonitorRun(line, pieceLength, pause, failAtEnd);
  CheckSyncRun(line, pieceLength, pause, failAtEnd, kind);
  return 0;
}
