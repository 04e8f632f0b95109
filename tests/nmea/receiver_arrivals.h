// Arrival patterns of real receivers, written down: what a receiver sends in
// each burst and when, how its port hands the bytes over, and, behind gpsd,
// when gpsd passes each line on. What the burst rule is given, with no clock
// and no sleep.
#pragma once

#include "nmea/burst_timing.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace arrivals {

// The moment the run began listening, its port just purged.
inline const SteadyTime kListening = SteadyTime{} + std::chrono::hours(1);

std::chrono::nanoseconds Ms(double ms);

// One burst: what it holds, in the order sent (sentences with their CR LF,
// binary frames), and when its first byte's start bit goes down the line, in
// ms after kListening (negative: before the run listened). A pause after a
// piece keeps the line quiet that long before the next.
struct SentBurst {
  std::vector<std::string> pieces;
  double startMs = 0;
  std::vector<double> pauseAfterMs;  // empty, or one for each piece
};

struct PortModel {
  int baud = 4800;
  // The port hands the bytes over this many at a time, counted from the
  // first byte after the line was quiet, and what it holds when the line
  // has been quiet four byte times (a UART's FIFO); 1 for each as it comes.
  std::size_t handOver = 1;
  // A USB adapter's latency timer instead of a FIFO: what has come off the
  // line goes over at each tick of a timer of this many ms that runs from
  // `latencyTickOriginMs` after kListening, or at once when a full packet
  // of 62 bytes waits.
  double latencyTimerMs = 0;
  double latencyTickOriginMs = 0;
  // Every hand-over reaches the reader this much later.
  double lateMs = 0;
  // Through gpsd: only the lines, each passed on whole when the hand-over
  // that brought its LF came, the bytes of no line (binary frames) not at
  // all.
  bool throughGpsd = false;
  // Through gpsd: each line reaches the reader in two pieces, its second
  // half a moment after its first (a socket read that ended inside it).
  bool linesInTwoPieces = false;
  // Through gpsd: each burst's second line reaches the reader this much
  // later than it could have (gpsd handed it on late), the lines after it on
  // time.
  double secondLineLateMs = 0;
  // A relay that kept the bytes while nothing read the port: those that
  // came off the line in the last `backlogMs` before the run listened come
  // as it begins, all at once, or at the line's pace where
  // `backlogAtLinePace`, and the bytes after them queue behind them.
  double backlogMs = 0;
  bool backlogAtLinePace = false;
};

// What a run that listens from kListening on receives of `bursts`.
ReceivedStream Receive(const std::vector<SentBurst>& bursts, const PortModel& port);

// The time of day `seconds` after 12:35:00, as a time field: 19.5 is
// "123519.50".
std::string TimeField(double seconds);

// Sentences with their checksums and CR LF, dated after the build.
std::string Rmc(const std::string& time, const std::string& talker = "GP");
std::string Zda(const std::string& time, const std::string& talker = "GP");
std::string Gga(const std::string& time);
std::string Gll(const std::string& time);
std::string Gsa();
std::string Gsv(int part);
std::string VoidRmc();
// A receiver's text sentence padded to `length` bytes with its CR LF.
std::string Txt(std::size_t length);
// A u-blox binary frame with a payload of `payload` bytes.
std::string Ubx(std::size_t payload);
// An AIS unit's own position, and a report of another vessel.
std::string Aivdo();
std::string Aivdm();

}  // namespace arrivals
