/*
 * Sorts framed sentences by address. Those of the wanted kind are judged, then kept as whole
 * frames or counted as passed over, while another talker's sentence of the same type only leaves a
 * hint in `seen`. Forget keeps the stored offsets in step when the stream loses its front.
 */
#include "nmea/time_sentence_search.h"

#include "nmea/ascii_upper.h"
#include "nmea/time_validity.h"

namespace {

// "RMC" of "$INRMC,...": the sentence named without its talker.
std::string SentenceType(const std::string& sentence) {
  if (sentence.size() < 7 || sentence[0] != '$' || sentence[6] != ',') return {};
  return ToUpperAscii(sentence.substr(3, 3));
}

}  // namespace

bool IsOfKind(const std::string& sentence, const std::string& kind) {
  // The comma must follow directly, so "$GPRMCX," is not "$GPRMC".
  return sentence.size() > kind.size() && sentence[kind.size()] == ',' &&
         ToUpperAscii(sentence.substr(0, kind.size())) == ToUpperAscii(kind);
}

void TimeSentenceSearch::Take(const std::vector<Frame>& frames, SyncFailure& seen) {
  const std::string type = m_kind.size() >= 4 ? ToUpperAscii(m_kind.substr(3)) : std::string();
  for (const Frame& frame : frames) {
    if (frame.kind != Frame::Kind::Sentence) continue;
    const std::string& sentence = frame.sentence;
    if (IsOfKind(sentence, m_kind)) {
      const TimeSentenceFault fault = JudgeTimeSentence(sentence, m_floor);
      if (fault == TimeSentenceFault::kNone) {
        m_found.push_back(frame);
        ++seen.trueTimes;
      } else {
        seen.strongest = StrongerFault(seen.strongest, fault);
        ++seen.passedOver;
      }
    } else if (!type.empty() && SentenceType(sentence) == type && !seen.twinHasTrueTime) {
      // Another talker's; judged as its own kind's twin.
      const bool trueTime = JudgeTimeSentence(sentence, m_floor) == TimeSentenceFault::kNone;
      // The first twin is named even without a true time; a later one replaces it only with a true
      // time, which ends the looking.
      if (seen.twinKind.empty() || trueTime) seen.twinKind = ToUpperAscii(sentence.substr(0, 6));
      seen.twinHasTrueTime = trueTime;
    }
  }
}

void TimeSentenceSearch::Forget(std::size_t count) {
  // Dropped before the shift, which would otherwise take their begin below zero.
  std::erase_if(m_found, [count](const Frame& frame) { return frame.begin < count; });
  for (Frame& frame : m_found) {
    frame.begin -= count;
    frame.end -= count;
  }
}
