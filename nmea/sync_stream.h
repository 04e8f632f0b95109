// What a synchronisation run makes of the bytes it reads: the stream of
// every byte with its arrival, framed across reads, searched for sentences
// of the wanted kind with a true time, each dated by its burst, and the
// choice of the one to set the clock from.
//
// Pure: the caller reads the port and the clocks and hands both in, so the
// whole rule can be tried on arrival patterns written down.
#pragma once

#include "nmea/burst_choice.h"
#include "nmea/burst_timing.h"
#include "nmea/found_burst.h"
#include "nmea/stream_framer.h"
#include "nmea/sync_failure.h"
#include "nmea/time_sentence_search.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SyncStream {
 public:
  // Looks for sentences of `kind` whose time lies no earlier than `floor`,
  // from the moment `listeningSince`, the port's input just purged.
  SyncStream(std::string kind, std::chrono::sys_days floor, SteadyTime listeningSince);

  // The bytes of one read, in the pieces the port handed them over in: the
  // bytes up to `end` of `bytes` after the previous piece's came at `at`.
  // What `seen` needs to tell why a run found nothing is noted in it.
  void Add(std::string_view bytes, const std::vector<ArrivedPiece>& pieces, SyncFailure& seen);

  // Dates what has come so far at `pace` and chooses, at `now`: the burst
  // to set the clock from, or none to listen on. With `lastChance` (no more
  // reads) it takes the best there is, if any.
  std::optional<FoundBurst> Choose(const LinePace& pace, SteadyTime now, bool lastChance, SyncFailure& seen);

  // For a feed, which hands each burst up by itself for the time service's
  // own filter to choose from: each burst dated from its start with nothing
  // in doubt, of a sentence of the kind with a true time, once, as soon as
  // the next burst has begun (its dating then holds). What is passed over is
  // counted in `seen`. The stream before the last of them is forgotten, so a
  // feed that runs for months holds only the last few bursts.
  std::vector<FoundBurst> TakeDatedBursts(const LinePace& pace, SyncFailure& seen);

  // After a Choose that took nothing: by when it will take what it has,
  // where it knows; no read should wait past it.
  const std::optional<SteadyTime>& DecideBy() const { return m_decideBy; }

  // After a Choose: whether the bytes coming now had waited in a buffer
  // (burst_timing.h), a backlog that reads drain many reads' worth at a
  // time; such reads hear nothing of the receiver as it is now.
  bool DrainingABacklog() const { return m_drainingABacklog; }

  // Everything received, as it came.
  const ReceivedStream& Received() const { return m_stream; }

 private:
  // Forgets the stream's first `count` bytes, where a burst begins.
  void Forget(std::size_t count);

  ReceivedStream m_stream;
  StreamFramer m_framer;
  std::vector<Frame> m_frames;
  TimeSentenceSearch m_search;
  std::optional<SteadyTime> m_decideBy;
  bool m_drainingABacklog = false;
  // Bytes up to here belong to bursts already handed up.
  std::size_t m_handedUpTo = 0;
};
