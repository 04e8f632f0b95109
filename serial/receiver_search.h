// Looking for a receiver: each port listened to at each speed NMEA
// receivers use, every port on a thread of its own so that the whole search
// takes as long as one port's. Nothing is written to a port, its modem lines
// stay as they are and its settings are put back when it is closed
// (OpenSerialDeviceToListen); a port another program holds is named, not
// opened. The search posts its progress and its end to an owner window, as
// the serial link does, and is independent of the link's one run.
#pragma once

#include "framework/message_target.h"
#include "nmea/heard_traffic.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The speeds tried, in this order, each with 8 data bits, no parity and one
// stop bit as NMEA 0183 and its high-speed variant have them.
inline constexpr std::array<std::uint32_t, 6> kSearchSpeeds = {4800, 9600, 19200, 38400, 57600, 115200};
// How long a port is listened to at one speed: a receiver that sends once a
// second sends at least two bursts meanwhile. A port that sends nothing at
// the first speed is silent at all of them, so a search takes at most
// 6 times this (15 s), however many ports it goes over.
constexpr std::chrono::milliseconds kListenPerSpeed{2500};

// Posted by the search to its owner, both parameters 0: after each speed a
// port was listened at (or left out), and once when every port is done.
constexpr UINT WM_FIND_PROGRESS = WM_USER + 7;
constexpr UINT WM_FIND_DONE = WM_USER + 8;

enum class PortOutcome {
  kReceiver,  // NMEA came, at `baud`
  kNoNmea,    // bytes came at every speed, none of them NMEA
  kSilent,    // nothing came
  kHeld,      // another program holds it, or gpsd reads it: not opened
  kFailed,    // it could not be opened or configured, or went away
};

struct PortFinding {
  std::string port;  // as searched: the name that opens it
  PortOutcome outcome = PortOutcome::kSilent;
  std::string reason;  // kHeld and kFailed: the device and why
  // Whether the port was opened and listened to: a kFailed port that was
  // went away or failed during the search.
  bool listened = false;
  // kReceiver: the first speed at which clean NMEA came no faster than the
  // line carries it, and what came then. Where it came faster even at the
  // last speed (a receiver on USB that ignores the setting), that speed, and
  // `ignoresSpeed`.
  std::uint32_t baud = 0;
  bool ignoresSpeed = false;
  HeardTraffic heard;
};

// Which of two findings is better: a receiver before any other outcome;
// among receivers, one that sends a time sentence the clock setter reads,
// then the smaller share of checksum errors, then the higher speed (each
// burst is shorter on the line, so its dating is closer); then by port name.
bool IsBetterFinding(const PortFinding& a, const PortFinding& b);

// The time sentence of kTimeSentenceKinds (time_sentence_kinds.h) to read
// from what `heard` sent: an RMC before a ZDA (it says whether the receiver
// has a fix), $GP before $GN; none when it sent none of them.
std::optional<std::string> PreferredTimeSentence(const HeardTraffic& heard);

// The serial ports a search goes over: every one present now
// (ListPresentSerialPorts), by the name that opens it.
std::vector<std::string> SearchablePorts();

class CReceiverSearch {
 public:
  // Starts listening to each of `ports` (names as a port setting takes
  // them) and reports to `window`.
  CReceiverSearch(const std::vector<std::string>& ports, HWND window);
  // Stops the search as Stop() does.
  ~CReceiverSearch();
  CReceiverSearch(const CReceiverSearch&) = delete;
  CReceiverSearch& operator=(const CReceiverSearch&) = delete;

  // Ends every port's listening at once, waits until each port is closed
  // with its settings back, and posts nothing from then on. Harmless after
  // the search has ended.
  void Stop();

  // How far the search has come, 0 to 100: the share of the ports' speeds
  // listened at or left out. Safe from any thread.
  int PercentDone() const;

  // After WM_FIND_DONE: every port's finding, best first.
  std::vector<PortFinding> Findings() const;

 private:
  struct PortSearch;
  void Search(PortSearch& search);
  void StepDone(int steps);

  std::vector<std::unique_ptr<PortSearch>> m_searches;
  HWND m_window;
  std::atomic<int> m_stepsDone = 0;
  std::atomic<int> m_portsLeft = 0;
  std::mutex m_postMutex;
  bool m_stopped = false;
};
