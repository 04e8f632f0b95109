#include "nmea/time_sentence_search.h"

#include "nmea/sentence.h"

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
    search.passedOver = fault;
    from = span->start + 1;
  }
  return search;
}
