// What the receiver simulator sends, how fast, and how it misbehaves.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nmeasim {

// GSV stands for a group of three sentences, as receivers send one per four
// satellites in view.
enum class SentenceKind { RMC, ZDA, GGA, GSA, GSV };

// GN: a multi-constellation receiver; IN: a ship's integrated navigation
// system passing a receiver's time on.
enum class Talker { GP, GN, IN };

// What opens each burst, before its sentences: nothing, a u-blox binary
// frame (a NAV-PVT, 100 bytes), or an AIS unit's report of its own position
// ("!AIVDO").
enum class Opening { None, Ubx, AisOwnPosition };

// Faults of real receivers and links. The sentence faults (bad checksum,
// lower case, missing '*') change generated sentences only; the NUL byte and
// the pause apply to generated and replayed bursts; scripted bursts and raw
// writes go out exactly as given.
struct SimFaults {
  int badChecksumEvery = 0;    // N > 0: every Nth sentence sent carries a wrong checksum
  bool lowerCase = false;      // whole sentence in lower case, checksum in lower-case hex
  int nulAfterSentence = 0;    // k > 0: a NUL byte after the k-th sentence of each burst
  int missingStarEvery = 0;    // N > 0: every Nth sentence has its digits straight after the last field
  int pauseMs = 0;             // silence this long after the first byte of each burst, or:
  int pauseAfterSentence = 0;  // k > 0: the pause comes after the k-th piece of each burst instead
  bool silent = false;         // the device exists but no burst is sent
  int hangUpAfterSeconds = 0;  // N > 0: close the device at the first second boundary N s after Start()
};

// How the receiver's UART and the link between it and the computer hand the
// bytes over. A real port rarely delivers each byte as it arrives: a UART
// keeps them in its FIFO until it fills or the line goes quiet, and a USB
// adapter sends what it holds when its latency timer runs out or a packet is
// full. At most one of the two is set.
struct Delivery {
  // K > 0: bytes go over K at a time, when the K-th has arrived, or four
  // byte times after the last one when the line goes quiet first.
  int fifoBytes = 0;
  // T > 0: what has arrived goes over at every tick of a T ms timer, or at
  // once when a full packet of kUsbPacketBytes waits.
  int latencyTimerMs = 0;
};
constexpr int kUsbPacketBytes = 62;

// Sentence orders of real receivers, each with both time sentences.
std::vector<SentenceKind> RmcFirstOrder();   // RMC, GGA, GSA, GSV, ZDA
std::vector<SentenceKind> RmcLastOrder();    // GGA, GSA, GSV, ZDA, RMC: SiRF style
std::vector<SentenceKind> ZdaFirstOrder();   // ZDA, GGA, GSA, GSV, RMC
std::vector<SentenceKind> ZdaLastOrder();    // GGA, GSA, GSV, RMC, ZDA: the default

// Called on the writer thread after each sentence, NUL byte, scripted burst
// or raw piece, with the system-clock moment its last byte was handed to the
// device.
using WriteObserver =
    std::function<void(const std::string& piece, std::chrono::system_clock::time_point lastByteWritten)>;

struct SimOptions {
  std::vector<SentenceKind> kinds = ZdaLastOrder();
  Talker talker = Talker::GP;
  bool zdaTalkerZQ = false;       // "$ZQZDA" in place of the talker's ZDA
  std::string zdaZone = "00,00";  // ZDA's local zone hours and minutes fields
  // The UTC time of the first burst, advancing one epoch per burst; without
  // it each burst reports the system clock's epoch in which it starts.
  std::optional<std::chrono::sys_seconds> startUtc;
  int baud = 4800;
  // The first this many bursts are those of a receiver without a fix: a void
  // RMC with empty fields, a ZDA that counts from a default date long past
  // (1999-08-22 00:00:00 at the first burst), GGA, GSA and GSV without
  // position or satellites. Then the receiver has its fix.
  int noFixSeconds = 0;
  // Each burst starts this long after its second boundary, plus a jitter
  // drawn for each burst uniformly from -jitter to +jitter (never before the
  // boundary), from a generator seeded with jitterSeed: a receiver's output
  // delay. A burst that would start before the previous one has ended (the
  // burst overran its second) follows it at once, as a receiver's transmit
  // buffer does.
  std::chrono::microseconds outputDelay{0};
  // N > 1: a burst at every Nth second boundary only (those whose count
  // since the epoch N divides), as a receiver set to a slower output rate.
  int everySeconds = 1;
  // N > 1: N bursts a second, one at each Nth of a second, each naming its
  // own epoch with its fraction ("113517.50"), as a receiver set to 2, 5 or
  // 10 Hz. Goes with everySeconds 1 only.
  int burstsPerSecond = 1;
  Opening opening = Opening::None;
  // N > 0: a text sentence ("$GPTXT") N bytes long with its CR LF comes
  // first in each burst, after the opening: any burst length.
  int textBytes = 0;
  // N > 0: after N bursts with a fix the receiver loses it, as the first
  // bursts of noFixSeconds are.
  int fixLostAfterBursts = 0;
  std::chrono::microseconds jitter{0};
  unsigned jitterSeed = 1;
  Delivery delivery;
  SimFaults faults;
  // A capture file replayed in place of generated sentences, from its start
  // again when it ends.
  std::string replayFile;
  // Exact byte strings sent in place of generated sentences, one a second;
  // after the last one the simulator is quiet.
  std::vector<std::string> script;
  WriteObserver observer;
};

}  // namespace nmeasim
