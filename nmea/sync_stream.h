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

  // After a Choose that took nothing: by when it will take what it has,
  // where it knows; no read should wait past it.
  const std::optional<SteadyTime>& DecideBy() const { return m_decideBy; }

  // Everything received, as it came.
  const ReceivedStream& Received() const { return m_stream; }

 private:
  ReceivedStream m_stream;
  StreamFramer m_framer;
  std::vector<Frame> m_frames;
  TimeSentenceSearch m_search;
  std::optional<SteadyTime> m_decideBy;
};
