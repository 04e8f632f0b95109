/*
 * Walks through received text to the first sentence whose time JudgeTimeSentence finds no fault
 * with, counting those passed over and keeping their strongest fault. TwinKindIn looks for the
 * same sentence from another talker; it asks only for a complete one and does not judge its time.
 */
#include "nmea/time_sentence_search.h"

#include "nmea/ascii_upper.h"
#include "nmea/sentence.h"
#include "nmea/time_sentence_kinds.h"

#include <optional>
#include <utility>

TimeSentenceSearch FindTimeSentence(const std::string& kind, const std::string& text, std::chrono::sys_days floor) {
  TimeSentenceSearch search;
  std::size_t from = 0;
  // A later occurrence of the kind can only be complete if this one is, so
  // the search ends at the first that is not.
  while (const std::optional<SentenceSpan> span = FindSentenceSpan(kind, text, from)) {
    std::string sentence = text.substr(span->start, span->end - span->start);
    const TimeSentenceFault fault = JudgeTimeSentence(sentence, floor);
    if (fault == TimeSentenceFault::kNone) {
      search.sentence = std::move(sentence);
      search.end = span->end;
      return search;
    }
    search.passedOver = StrongerFault(search.passedOver, fault);
    ++search.passedOverCount;
    // Going on from one past the start, not from the end, still finds a good sentence that a
    // damaged one ran on into.
    from = span->start + 1;
  }
  return search;
}

std::string TwinKindIn(const std::string& kind, const std::string& text) {
  const TimeSentenceLayout layout = LayoutOfTimeSentence(kind);
  if (layout == TimeSentenceLayout::kNone) return {};
  for (const std::string_view twin : kTimeSentenceKinds) {
    const std::string other(twin);
    // The kind itself is skipped, or it would be reported as its own twin; of several twins in the
    // text, the first in kTimeSentenceKinds wins.
    if (other == ToUpperAscii(kind) || LayoutOfTimeSentence(other) != layout) continue;
    if (FindSentenceSpan(other, text)) return other;
  }
  return {};
}
