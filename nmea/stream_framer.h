// Frames of a receiver's byte stream: its sentences, and the bytes between
// them.
//
// A port hands bytes over in pieces that have nothing to do with where
// sentences begin and end, so the framer keeps what a piece leaves unfinished
// and completes it from the next: a sentence whose bytes span two reads is
// whole once its line end has come.
//
//   $GPRMC,123519.00,A,4807.038,N,01131.000,E,0.0,0.0,230394,,,A*57\r\n
//   !AIVDO,1,1,,,B3P<iP000Fs<8@mMRCA5?wP0000,0*6F\r\n
//
// A sentence begins with '$' (NMEA data) or '!' (encapsulated data, such as
// an AIS unit's own position) and ends at its line end (CR, LF, or both).
// Anything else (a binary frame such as u-blox UBX, a NUL from a glitch, a
// sentence cut off by another '$' or by a byte no sentence holds) is other
// bytes. Pure: no clock is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Frame {
  enum class Kind { Sentence, Other };
  Kind kind = Kind::Other;
  // Where it lies in the stream: bytes [begin, end). A sentence's end is
  // just past the CR or LF that ends its line; the LF of a CR LF belongs to
  // no frame.
  std::size_t begin = 0;
  std::size_t end = 0;
  // A sentence cut as sentence.h cuts it: from its '$' or '!' to its last
  // byte before the line end. Empty for other bytes.
  std::string sentence;
};

// The longest sentence taken: NMEA allows 82 bytes, receivers' own texts and
// proprietary sentences run longer; a run of printable bytes past this is
// no sentence.
inline constexpr std::size_t kLongestSentence = 1024;

class StreamFramer {
 public:
  // Adds the next bytes of the stream.
  void Add(std::string_view bytes);

  // The frames completed since the last call, in the order of the stream. A
  // run of other bytes is complete when a sentence begins after it.
  std::vector<Frame> Take();

  // The stream has ended: what is pending becomes a frame of other bytes (a
  // sentence without its line end is no sentence).
  void Finish();

  // How many bytes the framer has been given.
  std::size_t Offset() const { return m_offset; }

  // The stream's first `count` bytes are forgotten: offsets from here on,
  // and those of what is pending, count from the byte after them. Frames
  // not yet taken must lie after them.
  void Forget(std::size_t count);

 private:
  void EndOther(std::size_t end);
  void Begin(char first, std::size_t at);

  std::vector<Frame> m_done;
  std::size_t m_offset = 0;
  bool m_inSentence = false;
  std::string m_sentence;
  std::size_t m_sentenceBegin = 0;
  // Other bytes from here up to the current position, none when equal.
  std::size_t m_otherBegin = 0;
  // The previous byte was a CR that ended a sentence: a LF after it belongs
  // to that sentence.
  bool m_afterCr = false;
};

// Every frame of `bytes` taken as a whole stream.
std::vector<Frame> FramesOf(std::string_view bytes);
