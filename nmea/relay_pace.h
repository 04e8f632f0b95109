// How the lines that a relay (gpsd) passes on came down the receiver's line,
// told by the lines themselves.
//
// gpsd reports the speed it set up the receiver's port with; on a
// pseudo-terminal or a network source that speed says nothing of the pace
// the bytes came at. And a port that hands its bytes over 8 or 16 at a time
// (a UART's FIFO) gives gpsd each line together with the first bytes of the
// next, so gpsd passes the line on only when those have come. Both show in
// when the lines of a burst arrive: with the right pace and grouping, each
// line of a burst comes as soon as the bytes up to the end of its group
// could have, give or take gpsd's own moment of handling it, and with a
// wrong one the lines scatter around the burst's start.
//
// Pure: no clock is read here.
#pragma once

#include "nmea/burst_timing.h"

#include <chrono>
#include <cstddef>
#include <optional>

// The pace and grouping, among the standard speeds (1200 to 230400 baud, at
// the reported bits a byte, ten without a report) and the FIFO groupings of
// serial ports (1, 4, 8, 14, 16, 32, 56 bytes), under which the lines of
// `stream` came most promptly. Of those that fit about as well, the smallest
// group, the reported speed and the faster line are taken, since a pace too
// slow or a group too large would date bursts before they began. Where no
// speed explains the lines (lines that come in clumps), no byte time:
// nothing is dated back. Nullopt while the lines are too few to tell
// (bursts of one or two lines, or too few bursts yet).
struct RelayPaceFit {
  LinePace pace;
  // How many lines told it: a fit told by few may change as more come.
  std::size_t lines = 0;
};
std::optional<RelayPaceFit> FitRelayedLinePace(const ReceivedStream& stream, const std::optional<LineParams>& reported);

// What a relay's lines are dated by before they can tell their pace: the
// speed gpsd set up a real serial port with, each byte as it came; with none
// reported (a pseudo-terminal or a network source, whose speed is no pace),
// nothing is dated back.
LinePace ReportedRelayPace(const std::optional<LineParams>& reported);

// The pace of one run's relayed lines as it goes: fitted afresh as lines
// come until enough have told it, then held for the rest of the run, so
// that a few early lines that fit a wrong pace by chance do not hold it.
class RelayPaceOfRun {
 public:
  LinePace Of(const ReceivedStream& stream, const std::optional<LineParams>& reported);

 private:
  std::optional<LinePace> m_settled;
};
