// How a synchronisation picks the sentences it may set the clock from out of
// the frames of its stream, and notes what it passes over.
#pragma once

#include "nmea/stream_framer.h"
#include "nmea/sync_failure.h"

#include <chrono>
#include <string>
#include <vector>

class TimeSentenceSearch {
 public:
  // Looks for sentences of `kind` (such as "$GPRMC", in any letter case)
  // whose time JudgeTimeSentence with `floor` finds no fault with.
  TimeSentenceSearch(std::string kind, std::chrono::sys_days floor) : m_kind(std::move(kind)), m_floor(floor) {}

  // Looks at frames, in the order of the stream, each once. The checksum is
  // left to the clock setter, so a true time with a wrong checksum is taken.
  // What is passed over is noted in `seen`: the strongest fault and the
  // count of the kind's sentences passed over, and another talker's kind of
  // the same sentence.
  void Take(const std::vector<Frame>& frames, SyncFailure& seen);

  // The sentences of the kind with a true time, in the order they came.
  const std::vector<Frame>& Found() const { return m_found; }

  // The stream's first `count` bytes are forgotten: the sentences found in
  // them go, and the others' offsets count from the byte after them.
  void Forget(std::size_t count);

 private:
  std::string m_kind;
  std::chrono::sys_days m_floor;
  std::vector<Frame> m_found;
};

// Whether the cut sentence is of `kind`: its address, up to the first comma,
// is the kind in any letter case.
bool IsOfKind(const std::string& sentence, const std::string& kind);
