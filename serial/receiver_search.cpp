/*
 * Listens to several ports at once, one thread per port, and sorts what was found. The constructor
 * makes a PortSearch for each port and starts the threads; Search fills in its own finding, counts
 * the steps, and the last port to finish posts WM_FIND_DONE. Findings takes no lock, so it belongs
 * after that message or after Stop. A search's mutex guards its device pointer and stop flag,
 * while m_postMutex guards posting to the window.
 */
#include "serial/receiver_search.h"

#include "nmea/time_sentence_kinds.h"
#include "platform/gpsd_address.h"
#include "platform/gpsd_source.h"
#include "platform/serial_device.h"
#include "platform/serial_device_list.h"
#include "serial/port_choices.h"
#include "serial/port_map.h"
#include "serial/read_pieces.h"

#include <algorithm>
#include <string_view>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono;

constexpr int kSpeedCount = static_cast<int>(kSearchSpeeds.size());
constexpr int kReadSize = 256;
// A read hands over what has come as soon as anything has, so each piece
// keeps the moment it came; with nothing, it waits this long at most, so a
// stop is seen soon and the listening ends on time.
constexpr SerialTimeouts kPieceByPiece{1ms, 0ms, 100ms, 0ms, 0ms};
// As long as an open of the link waits for this computer's gpsd to list the
// devices it reads.
constexpr milliseconds kGpsdCheckLimit{1000};

// With nothing counted the share is 1, the worst; 9 sentences and 1 checksum error give 0.1.
double ErrorShare(const HeardTraffic& heard) {
  const int all = heard.sentences + heard.checksumErrors;
  return all == 0 ? 1.0 : static_cast<double>(heard.checksumErrors) / all;
}

int OutcomeRank(PortOutcome outcome) {
  switch (outcome) {
    case PortOutcome::kReceiver: return 0;
    case PortOutcome::kNoNmea: return 1;
    case PortOutcome::kSilent: return 2;
    case PortOutcome::kHeld: return 3;
    case PortOutcome::kFailed: return 4;
  }
  return 5;
}

// What listening at one speed gave: the stream, or the port's failure.
struct Listening {
  ReceivedStream stream;
  bool failed = false;
};

// Listens until kListenPerSpeed has passed, or sooner once clean NMEA has
// come faster than this speed carries it: the receiver is at another one.
Listening ListenAt(SerialDevice& device, nanoseconds byteTime) {
  Listening listening;
  ReceivedStream& stream = listening.stream;
  // What came at the previous speed must not be judged at this one.
  device.Purge();
  stream.listeningSince = steady_clock::now();
  const auto end = stream.listeningSince + kListenPerSpeed;
  char buffer[kReadSize];
  for (auto now = stream.listeningSince; now < end; now = steady_clock::now()) {
    SerialTimeouts timeouts = kPieceByPiece;
    // The 100 ms wait shrinks near the end: with 30.4 ms left the cast gives 30 and the added 1
    // makes 31, so the wait is never 0 and passes the end by 1 ms at most.
    timeouts.readTotalConstant = std::min(timeouts.readTotalConstant, duration_cast<milliseconds>(end - now) + 1ms);
    device.SetTimeouts(timeouts);
    const int count = device.Read(buffer, kReadSize);
    if (count < 0) {
      listening.failed = true;
      return listening;
    }
    AppendRead(stream, std::string_view(buffer, static_cast<std::size_t>(std::max(count, 0))),
               PiecesOfLastRead(device, count));
    if (count > 0) {
      const HeardTraffic heard = JudgeHeardTraffic(stream, byteTime);
      if (heard.IsNmea() && heard.fasterThanLine) break;
    }
  }
  return listening;
}

}  // namespace

bool IsBetterFinding(const PortFinding& a, const PortFinding& b) {
  const auto key = [](const PortFinding& f) {
    const bool receiver = f.outcome == PortOutcome::kReceiver;
    const bool readable = receiver && PreferredTimeSentence(f.heard).has_value();
    // Tuples compare from left to right and the smaller one wins, hence the negated flag and
    // speed: 9600 baud gives -9600 and goes before -4800. The cast makes the speed signed before
    // the minus, which would wrap on an unsigned value.
    return std::make_tuple(OutcomeRank(f.outcome), !readable, receiver ? ErrorShare(f.heard) : 0.0,
                           -static_cast<long long>(f.baud));
  };
  const auto keyA = key(a);
  const auto keyB = key(b);
  // The name settles equal keys, so the order does not depend on which port finished first.
  return keyA != keyB ? keyA < keyB : a.port < b.port;
}

std::optional<std::string> PreferredTimeSentence(const HeardTraffic& heard) {
  // The list's order is the preference: a receiver that sent $GPZDA and $GNRMC gives $GNRMC.
  for (const char* kind : {"$GPRMC", "$GNRMC", "$GPZDA", "$GNZDA", "$ZQZDA"}) {
    if (heard.timeSentences.contains(kind)) return kind;
  }
  return std::nullopt;
}

std::vector<std::string> SearchablePorts() { return ListPresentSerialPorts(); }

// One port's share of the search. Its thread keeps a reference to it, so it lives behind a
// unique_ptr and stays in place while m_searches grows.
struct CReceiverSearch::PortSearch {
  PortFinding finding;
  std::mutex mutex;
  SerialDevice* device = nullptr;  // while a port is open; woken by Stop
  bool stopped = false;
  std::thread thread;
};

CReceiverSearch::CReceiverSearch(const std::vector<std::string>& ports, HWND window) : m_window(window) {
  // Set before a thread starts, because each finished port counts it down.
  m_portsLeft = static_cast<int>(ports.size());
  for (const std::string& port : ports) {
    m_searches.push_back(std::make_unique<PortSearch>());
    m_searches.back()->finding.port = port;
  }
  // Without ports there is no last thread to post the end.
  if (ports.empty()) {
    PostMessage(m_window, WM_FIND_DONE, 0, 0);
    return;
  }
  for (const auto& each : m_searches) each->thread = std::thread([this, &search = *each] { Search(search); });
}

CReceiverSearch::~CReceiverSearch() { Stop(); }

void CReceiverSearch::Stop() {
  {
    // Taking this mutex waits out a post under way; after it no thread posts again.
    const std::lock_guard lock(m_postMutex);
    m_stopped = true;
  }
  for (const auto& search : m_searches) {
    {
      const std::lock_guard lock(search->mutex);
      search->stopped = true;
      // The thread clears this pointer under the same mutex before it closes the port, so the
      // device woken here still exists.
      if (search->device != nullptr) search->device->Wake();
    }
    // A second call, such as the destructor's after Stop, finds nothing left to join.
    if (search->thread.joinable()) search->thread.join();
  }
}

int CReceiverSearch::PercentDone() const {
  const int steps = static_cast<int>(m_searches.size()) * kSpeedCount;
  // Two ports make 12 steps, so 5 steps done give 500 / 12 = 41.
  return steps == 0 ? 100 : m_stepsDone * 100 / steps;
}

std::vector<PortFinding> CReceiverSearch::Findings() const {
  std::vector<PortFinding> findings;
  for (const auto& search : m_searches) findings.push_back(search->finding);
  std::ranges::sort(findings, IsBetterFinding);
  return findings;
}

void CReceiverSearch::StepDone(int steps) {
  // Counted before the post, so that the owner who answers the message sees this step in
  // PercentDone.
  m_stepsDone += steps;
  const std::lock_guard lock(m_postMutex);
  if (!m_stopped) PostMessage(m_window, WM_FIND_PROGRESS, 0, 0);
}

void CReceiverSearch::Search(PortSearch& search) {
  PortFinding& finding = search.finding;
  int stepsLeft = kSpeedCount;
  // Every way out of Search ends here, and the speeds not listened at count as done: a port silent
  // at the first speed adds 1 in the loop and 5 here, 6 in all.
  const auto finish = [&](PortOutcome outcome, std::string reason) {
    finding.outcome = outcome;
    finding.reason = std::move(reason);
    StepDone(stepsLeft);
    // The count is atomic, so just one thread brings it to 0. Each finding is complete before its
    // port is counted off, so all are ready when WM_FIND_DONE goes out.
    if (--m_portsLeft > 0) return;
    const std::lock_guard lock(m_postMutex);
    if (!m_stopped) PostMessage(m_window, WM_FIND_DONE, 0, 0);
  };
  const std::optional<std::string> devicePath = PortDevicePath(finding.port);
  if (!devicePath) return finish(PortOutcome::kFailed, finding.port + ": no device has this name");
  if (IsGpsdName(*devicePath)) {
    return finish(PortOutcome::kFailed, finding.port + ": a receiver of gpsd's, which finds its speed itself");
  }
  if (auto holder = FindPortHolder(*devicePath)) return finish(PortOutcome::kHeld, std::move(*holder));
  if (auto gpsds = GpsdUsingDevice(OfferedGpsdName(), *devicePath, kGpsdCheckLimit)) {
    return finish(PortOutcome::kHeld, std::move(*gpsds));
  }
  SerialOpenResult opened = OpenSerialDeviceToListen(*devicePath);
  if (!opened.device) {
    // A held port is known by this text alone: if the wording of the open's failure changes, such
    // a port turns into kFailed.
    const bool held = opened.failure.find(": held by another program") != std::string::npos;
    return finish(held ? PortOutcome::kHeld : PortOutcome::kFailed, std::move(opened.failure));
  }
  {
    const std::lock_guard lock(search.mutex);
    // Stop may have come during the open, when there was no device to wake. Since finish takes
    // m_postMutex under this lock, no code may take the two in the opposite order.
    if (search.stopped) return finish(PortOutcome::kFailed, *devicePath + ": the search was stopped");
    search.device = opened.device.get();
  }
  finding.listened = true;
  bool heardBytes = false;
  PortOutcome outcome = PortOutcome::kSilent;
  std::string reason;
  for (const std::uint32_t baud : kSearchSpeeds) {
    LineParams line{baud, Parity::None, 8, StopBits::One};
    if (!opened.device->Configure(line)) {
      outcome = PortOutcome::kFailed;
      reason = *devicePath + ": the port refuses " + std::to_string(baud) + " baud";
      break;
    }
    const Listening listening = ListenAt(*opened.device, ByteTime(line));
    if (listening.failed) {
      outcome = PortOutcome::kFailed;
      reason = *devicePath + ": the port failed during the search";
      break;
    }
    const HeardTraffic heard = JudgeHeardTraffic(listening.stream, ByteTime(line));
    heardBytes = heardBytes || !listening.stream.bytes.empty();
    if (heard.IsNmea()) {
      outcome = PortOutcome::kReceiver;
      finding.baud = baud;
      finding.heard = heard;
      finding.ignoresSpeed = heard.fasterThanLine;
      // NMEA that outran the line is kept while the next speed is tried, and NMEA heard there
      // replaces it: a receiver that outruns all six ends with 115200.
      if (!heard.fasterThanLine) break;
    } else if (outcome != PortOutcome::kReceiver) {
      outcome = heardBytes ? PortOutcome::kNoNmea : PortOutcome::kSilent;
    }
    --stepsLeft;
    StepDone(1);
    // A line that is quiet at one speed is quiet at all of them.
    if (!heardBytes) break;
  }
  {
    const std::lock_guard lock(search.mutex);
    // From here on Stop finds no device to wake, so the port can be closed.
    search.device = nullptr;
    // A woken read fails just as a broken port does; the flag tells the two apart.
    if (search.stopped && outcome == PortOutcome::kFailed) reason = *devicePath + ": the search was stopped";
  }
  // Closed, with its settings back, before the finding is told.
  opened.device.reset();
  finish(outcome, std::move(reason));
}
