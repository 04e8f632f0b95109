// When a receiver began each burst of its sentences, judged from when the
// bytes came out of the port.
//
// A receiver sends what it has to say of one epoch (one second, or a tenth
// of one at 10 Hz) in a burst: it starts the burst a fixed delay after the
// epoch its sentences name, and sends it at the line's pace, so a sentence
// may end up to a second after its epoch began, depending on where it stands
// in the burst. The first byte after the silence between two bursts marks
// the epoch, whatever that byte is: a '$', a '!' of an AIS unit, a binary
// frame's first byte, a NUL. The sentence's own end does not.
//
// A silence inside a burst (a receiver that computes its fix sentences
// first, then pauses, then sends the rest) is told from the silence between
// two bursts by the sentences on either side: when both name the same epoch,
// it lies inside one burst. Bytes between two silences that name no epoch
// (a binary frame, satellites in view) belong to the burst they are closer
// to; where that is the next one, its start may lie that much earlier than
// its dated start, which says so.
//
// Ports hand bytes over in groups (a UART's FIFO, a USB adapter's latency
// timer, a reader that wakes late), and all bytes of one piece share one
// arrival time. A byte cannot come out of the port before the line has
// carried it, so every piece bounds when the burst began: a piece that ends
// N bytes after the burst's first byte began came no earlier than N byte
// times after it. The tightest of these bounds over the pieces of the burst
// is the estimate, so one late piece never moves it later than a prompt one
// allows, and it is never earlier than the truth. Where the pieces came
// faster than the line's settings allow (a receiver on USB that ignores the
// baud rate), the bounds say nothing, and the first piece's arrival dates
// the burst.
//
// Bytes that waited in a buffer before they came (a relay that kept them
// while nothing read the port, an adapter's own buffer) come in a rush with
// no silence between their bursts, and name times seconds older than their
// arrival. A run whose epochs lie further apart than its bursts' starts by
// more than a burst's length (or a period, where that is longer), or the
// run the listening began inside that came faster than the line and names
// more than one epoch, is such a backlog: nothing in it is dated, since no
// silence showed the buffer empty before its end.
//
// Pure: no clock is read here.
#pragma once

#include "nmea/stream_framer.h"
#include "platform/line_params.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using SteadyTime = std::chrono::steady_clock::time_point;

// The bytes up to `end` of a stream (exclusive), after the previous piece's,
// came out of the port together at `at`.
struct ArrivedPiece {
  std::size_t end = 0;
  SteadyTime at;
};

// Everything a run received, in order: bytes and when each piece came, from
// the moment the run began listening (the port already purged).
struct ReceivedStream {
  std::string bytes;
  std::vector<ArrivedPiece> pieces;
  SteadyTime listeningSince;
};

// Adds a read's bytes to `stream`, in the pieces they came in: each
// piece's end counted from the read's first byte.
void AppendRead(ReceivedStream& stream, std::string_view bytes, const std::vector<ArrivedPiece>& pieces);

// How long the line must stay quiet between the end of one burst and the
// first byte of the next for that byte to count as a burst's start. Longer
// than any grouping a port applies once bytes are dated back, shorter than
// the quiet part of an epoch in which a receiver is not sending.
constexpr std::chrono::milliseconds kInterBurstSilence{40};

// A receiver sends each burst within its epoch, at most a second.
constexpr std::chrono::seconds kLongestBurst{1};

// How the bytes' pace on the line is known.
struct LinePace {
  // One byte's time on the receiver's line (ten bits at the baud rate, more
  // with parity or two stop bits); 0 where nothing says.
  std::chrono::nanoseconds byteTime{0};
  // The bytes come through a relay that passes on whole lines (gpsd): a
  // piece came when the relay had the line its last byte belongs to. The
  // byte time is then the one the relay reports, which the lines themselves
  // may prove wrong (relay_pace.h).
  bool wholeLines = false;
  // For whole lines: the receiver's port handed its bytes to the relay this
  // many at a time (a UART's FIFO trigger level), counted from a burst's
  // first byte; 1 for each byte as it came.
  std::size_t handOverBytes = 1;
};

// How long one byte takes on a line with these settings: a start bit, the
// data bits, a parity bit if any, and the stop bits. Settings the text left
// out count as 4800 baud, 8 data bits, no parity and one stop bit.
std::chrono::nanoseconds ByteTime(const LineParams& line);

struct Burst {
  // Its bytes in the stream: [begin, end).
  std::size_t begin = 0;
  std::size_t end = 0;
  // A silence before it showed where it began. False for a burst the run
  // began listening inside, or one that followed the previous without a
  // pause (a receiver whose bursts overrun their epoch).
  bool startSeen = false;
  // When its first byte's start bit came down the line; for a burst whose
  // start was not seen, that of its first byte heard.
  SteadyTime start;
  // How much earlier than `start` the receiver may have begun the burst,
  // where bytes before it that name no epoch may have been its own; 0 where
  // nothing came between the silence and its first byte.
  std::chrono::nanoseconds mayHaveBegunEarlierBy{0};
  // The latest time of day its sentences name (NamedTimeOfDay, valid
  // checksums only): the epoch the receiver sent it for. None for a burst
  // whose sentences name none.
  std::optional<std::chrono::milliseconds> epoch;
  // Its sentences name more than one time of day.
  bool epochsDisagree = false;
  // Its bytes came faster than the line allows: `start` is its first
  // piece's arrival.
  bool datedByArrival = false;
  // Its bytes had waited in a buffer before they came (a relay or an
  // adapter that kept them while nothing read the port): it was sent
  // seconds before it came, how many is not known.
  bool waited = false;
};

// The bursts of a stream and when its bytes came down the line.
class BurstDating {
 public:
  // `frames` are the stream's frames (stream_framer.h), complete ones at
  // least; `pace` how fast its bytes came. With no byte time known, nothing
  // is dated back: every byte counts as coming when its piece did.
  BurstDating(const ReceivedStream& stream, const std::vector<Frame>& frames, const LinePace& pace);

  // In the order they came; every byte received lies in one.
  const std::vector<Burst>& Bursts() const { return m_bursts; }

  // The burst that holds byte `offset`; nullptr past the stream's end.
  const Burst* BurstHolding(std::size_t offset) const;

  // When the byte at `offset` came down the line (its stop bit), as closely
  // as the pieces after it in its run bound it: never earlier than it did.
  SteadyTime ByteCameOut(std::size_t offset) const;

  // Whether a byte time was known, so that bytes were dated back from their
  // pieces' arrivals.
  bool DatesBack() const { return m_byteTime > std::chrono::nanoseconds::zero(); }

  // How far apart the epochs of successive bursts lie, where two bursts
  // named theirs: a second, or a fifth of one at 5 Hz.
  const std::optional<std::chrono::milliseconds>& Period() const { return m_period; }

  // For each piece of a run after a silence (of three pieces or more) but
  // the one that sets the run's tightest bound: how much later it came than
  // that bound allows. A pace
  // and grouping that fit how the bytes came leave these small; one that
  // does not, large.
  std::vector<std::chrono::nanoseconds> Slack() const;

 private:
  struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    // The byte whose arrival the piece's moment bounds, and up to which it
    // proves the line's pace: its end, or for a whole line the end of the
    // hand-over group that brought the line's last byte.
    std::size_t datedEnd = 0;
    SteadyTime at;
  };
  // A sentence that names an epoch, where it begins.
  struct NamedSentence {
    std::size_t begin = 0;
    std::chrono::milliseconds epoch{0};
  };
  // Bytes between two silences.
  struct Run {
    std::size_t firstPiece = 0;
    std::size_t lastPiece = 0;
    bool afterSilence = false;
    std::chrono::nanoseconds silenceBefore{0};
    bool fasterThanLine = false;
    // For byte b in piece p, it came out no later than bound[p] + (b + 1)
    // byte times: the least over the pieces k from p to the run's end of
    // at_k - datedEnd_k byte times.
    std::vector<SteadyTime> bound;
    // Its sentences that name an epoch, in order.
    std::vector<NamedSentence> named;
    // Only AIS reports of other vessels, which come whenever the radio has
    // one: no part of any burst.
    bool foreign = false;
    // Where its bytes that belong to a burst begin: after any leading AIS
    // reports of other vessels.
    std::size_t ownBegin = 0;
  };

  void CutIntoRuns(const ReceivedStream& stream);
  void NameRuns(const std::vector<Frame>& frames);
  void JoinRunsIntoBursts();
  void MarkWaitedRuns();
  std::size_t OpenBurst(std::size_t from, std::size_t own);
  SteadyTime RunStart(const Run& run) const;
  std::size_t RunHolding(std::size_t offset) const;

  std::chrono::nanoseconds m_byteTime;
  LinePace m_pace;
  std::size_t m_size = 0;
  std::vector<Piece> m_pieces;
  std::vector<Run> m_runs;
  std::vector<Burst> m_bursts;
  std::optional<std::chrono::milliseconds> m_period;
};
