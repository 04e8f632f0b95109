// When the second that a time sentence names began, judged from when the
// bytes of the receiver's burst came out of the port.
//
// A receiver starts its burst of sentences at (or a fixed delay after) the
// second its time sentences name, and then sends the burst back to back at
// the line's pace, so the sentence that a synchronisation uses may end up to
// a second after its second began, depending on where it stands in the burst.
// The first byte after the silence between two bursts marks the second; the
// sentence's own end does not.
//
// Ports hand bytes over in groups (a UART's FIFO, a USB adapter's latency
// timer, a reader that wakes late), and all bytes of one piece share one
// arrival time. A byte cannot come out of the port before the line has
// carried it, so every piece bounds when the burst began: a piece that ends
// N bytes after the burst's first byte began came no earlier than N byte
// times after it. The tightest of these bounds over the pieces of the burst
// is the estimate, so one late piece (a reader woken late on a busy machine)
// never moves it later than a prompt one allows. Where the pieces came faster
// than the line's settings allow (a receiver on USB that ignores the baud
// rate, which hands its burst over in packets), the bounds say nothing, and
// the first piece's arrival dates the burst.
//
// Pure: no clock is read here.
#pragma once

#include "platform/line_params.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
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

// How long the line must stay quiet between the end of one burst and the
// first byte of the next for that byte to count as a burst's start. Longer
// than any grouping a port applies once bytes are dated back, shorter than
// the quiet part of a second in which a receiver is not sending.
constexpr std::chrono::milliseconds kInterBurstSilence{40};

enum class TimingBasis {
  // The first byte of the sentence's burst, after an inter-burst silence.
  BurstStart,
  // No silence was seen before the sentence's burst (the burst fills the
  // whole second, or the run began listening inside it): the CR that ends the
  // sentence. The second then seems to begin later than it did by up to the
  // burst's wire time, so a clock set from it is late, never early.
  SentenceEnd,
};

// A receiver that sends once a second sends each burst within its second.
constexpr std::chrono::seconds kLongestBurst{1};

struct SentenceTiming {
  TimingBasis basis = TimingBasis::SentenceEnd;
  // When the sentence's second began, as the basis dates it: the start bit
  // of the burst's first byte, or when the CR came out of the port. The receiver's own output
  // delay is not taken off.
  SteadyTime secondBegan;
  // Another time sentence (RMC or ZDA, any talker, valid checksum) of the
  // same burst names a different second than the sentence does. Only known
  // with basis BurstStart, where the burst's extent is.
  bool timeSentencesDisagree = false;
  // With basis SentenceEnd, how much later than the burst's start the second
  // may seem to begin: the time from the start of what was heard of the
  // burst to the CR, or kLongestBurst where the burst may have begun before
  // the run began listening, or the line's pace is unknown. 0 with basis
  // BurstStart.
  std::chrono::nanoseconds mayBeLateBy{0};
  // Where the bytes came through a relay that passes on whole lines (gpsd),
  // how long the receiver's port may hold them before the relay has them (a
  // USB adapter's latency timer). The port's pieces would show when each
  // group came; the relay's lines show only when the group that ended each
  // line did, so a start dated from them may be late by up to this. 0 where
  // the port hands bytes over at once, or nothing says.
  std::chrono::nanoseconds relayHeldBackUpTo{0};
};

// Times the sentence at bytes [sentenceStart, crOffset) of `stream`, whose
// CR is at `crOffset`; `byteTime` is the line's time for one byte (ten bits),
// or 0 where the pace is not known (a relay that does not say), which leaves
// only the CR's arrival.
// A silence counts only before a '$': a quiet gap inside a sentence is a
// pause of the receiver. A silence after which the sentence's second was
// already named (an RMC or ZDA of that second came before it) is a pause
// inside the burst, and the start lies further back; one after which the
// previous second was named is the silence before the previous burst, so
// none was seen before this one.
SentenceTiming TimeSentence(const ReceivedStream& stream, std::size_t sentenceStart, std::size_t crOffset,
                            std::chrono::nanoseconds byteTime);

// When the last burst of `stream` began, dated as TimeSentence dates a burst's
// start, where a silence came before it; nullopt where the stream's last
// bytes follow no silence, or the line's pace is not known.
std::optional<SteadyTime> LatestBurstStart(const ReceivedStream& stream, std::chrono::nanoseconds byteTime);

// How long one byte takes on a line with these settings: a start bit, the
// data bits, a parity bit if any, and the stop bits. Settings the text left
// out count as 4800 baud, 8 data bits, no parity and one stop bit.
std::chrono::nanoseconds ByteTime(const LineParams& line);
