/*
 * Splits a byte stream into frames one byte at a time, keeping an unfinished sentence between
 * calls to Add. Bytes outside sentences are not copied, only marked from m_otherBegin on; that run
 * becomes a frame when the next sentence begins or Finish is called.
 */
#include "nmea/stream_framer.h"

#include <utility>

namespace {

bool StartsSentence(char c) { return c == '$' || c == '!'; }
bool EndsLine(char c) { return c == '\r' || c == '\n'; }
bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

void StreamFramer::EndOther(std::size_t end) {
  if (m_otherBegin < end) m_done.push_back({Frame::Kind::Other, m_otherBegin, end, {}});
  m_otherBegin = end;
}

// EndOther(at) has just set m_otherBegin to `at`, and it stays there while the sentence grows, so
// a sentence cut off counts as other bytes from its first.
void StreamFramer::Begin(char first, std::size_t at) {
  m_inSentence = true;
  m_sentenceBegin = at;
  m_sentence.assign(1, first);
}

void StreamFramer::Add(std::string_view bytes) {
  for (const char c : bytes) {
    const std::size_t at = m_offset++;
    const bool lineEndGoesOn = m_afterCr && c == '\n';
    m_afterCr = false;
    if (m_inSentence) {
      if (EndsLine(c)) {
        m_done.push_back({Frame::Kind::Sentence, m_sentenceBegin, at + 1, std::move(m_sentence)});
        m_sentence.clear();
        m_inSentence = false;
        m_otherBegin = at + 1;
        m_afterCr = c == '\r';
        continue;
      }
      if (IsPrintable(c) && !StartsSentence(c) && m_sentence.size() < kLongestSentence) {
        m_sentence += c;
        continue;
      }
      // Cut off: what it held so far are other bytes, from where it began.
      m_inSentence = false;
      m_sentence.clear();
    }
    // The byte that cut a sentence off comes here too: in "$GP$GPZDA\r\n" the second '$' makes [0,
    // 3) other bytes and begins the sentence [3, 10).
    if (StartsSentence(c)) {
      EndOther(at);
      Begin(c, at);
    } else if (lineEndGoesOn && m_otherBegin == at) {
      // The LF of a CR LF: part of the line end, no byte of any frame.
      m_otherBegin = at + 1;
    }
  }
}

std::vector<Frame> StreamFramer::Take() { return std::exchange(m_done, {}); }

void StreamFramer::Forget(std::size_t count) {
  // Clamped to 0, since an unsigned offset below `count` would wrap.
  const auto rebased = [count](std::size_t offset) { return offset > count ? offset - count : 0; };
  m_offset = rebased(m_offset);
  m_sentenceBegin = rebased(m_sentenceBegin);
  m_otherBegin = rebased(m_otherBegin);
  for (Frame& frame : m_done) {
    frame.begin = rebased(frame.begin);
    frame.end = rebased(frame.end);
  }
}

void StreamFramer::Finish() {
  m_inSentence = false;
  m_sentence.clear();
  EndOther(m_offset);
}

std::vector<Frame> FramesOf(std::string_view bytes) {
  StreamFramer framer;
  framer.Add(bytes);
  framer.Finish();
  return framer.Take();
}
