#include "nmea/sentence.h"
#include "nmea/stream_framer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kZda = "$GPZDA,123456.00,14,07,2007,00,00*66";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// The sentences a whole stream holds, as the framer cuts them.
std::vector<std::string> SentencesOf(const std::string& bytes) {
  std::vector<std::string> sentences;
  for (const Frame& frame : FramesOf(bytes)) {
    if (frame.kind == Frame::Kind::Sentence) sentences.push_back(frame.sentence);
  }
  return sentences;
}

struct FrameCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> sentences;
};

TEST(StreamFramer, CutsEachSentenceAtItsLineEndWhereverTheReadsSplitTheStream) {
  const std::string ubx = std::string("\xB5\x62\x01\x07\x04\x00$\0\r\n\x10\x20", 12);
  const FrameCase cases[] = {
      {"sentences between junk", "junk" + kZda + "\r\n" + kGga + "\r\n", {kZda, kGga}},
      {"lower case, as it came", "$gpzda,123456.00,14,07,2007,00,00*6a\r\n", {"$gpzda,123456.00,14,07,2007,00,00*6a"}},
      {"line end not yet come", kGga + "\r\n$GPZDA,123456.00,14,07,20", {kGga}},
      {"LF alone, and CR alone, end a line", kZda + "\n" + kGga + "\r", {kZda, kGga}},
      {"a damaged sentence is cut off by the next", "$GPZDA,1234$GPGGA" + kGga.substr(6) + "\r\n", {kGga}},
      {"a NUL cuts a sentence off", "$GPZDA,12" + std::string(1, '\0') + "34\r\n" + kZda + "\r\n", {kZda}},
      {"a binary frame with a '$' in it before a sentence", ubx + kZda + "\r\n", {kZda}},
      {"an AIS unit's own position", "!AIVDO,1,1,,,B3P<iP000Fs<8@mMRCA5?wP0000,0*6F\r\n" + kZda + "\r\n",
       {"!AIVDO,1,1,,,B3P<iP000Fs<8@mMRCA5?wP0000,0*6F", kZda}},
      {"no checksum: a sentence all the same, for the checksum rule to refuse", "$GPZDA,1234\r\n", {"$GPZDA,1234"}},
      {"a line too long for any sentence", "$GPTXT," + std::string(kLongestSentence, 'x') + "\r\n" + kZda + "\r\n",
       {kZda}},
      {"nothing", "", {}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SentencesOf(c.bytes), c.sentences);
    // Split into two reads anywhere, the stream gives the same frames.
    const std::vector<Frame> whole = FramesOf(c.bytes);
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      StreamFramer framer;
      framer.Add(std::string_view(c.bytes).substr(0, split));
      std::vector<Frame> frames = framer.Take();
      framer.Add(std::string_view(c.bytes).substr(split));
      framer.Finish();
      for (Frame& frame : framer.Take()) frames.push_back(std::move(frame));
      ASSERT_EQ(frames.size(), whole.size()) << "split at " << split;
      for (std::size_t f = 0; f < frames.size(); ++f) {
        EXPECT_EQ(frames[f].sentence, whole[f].sentence) << "split at " << split;
        EXPECT_EQ(frames[f].begin, whole[f].begin) << "split at " << split;
        EXPECT_EQ(frames[f].end, whole[f].end) << "split at " << split;
      }
    }
  }
}

struct ChecksumCase {
  std::string sentence;
  int expected;
};

TEST(IsChecksumValid, FollowsTheXorRule) {
  const ChecksumCase cases[] = {
      {kZda, 1},
      {"$GPZDA,123456.00,14,07,2007,00,00*67", 0},
      {"$gpzda,123456.00,14,07,2007,00,00*46", 1},  // lower case has its own XOR
      {"$gpzda,123456.00,14,07,2007,00,00*66", 0},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 1},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", 1},
      {kGga, 1},
      {"$*00", 1},
      {"$A*41", 1},
      {"$A*40", 0},
      {"", 1},
      {"$", 1},
      // 1 to 4 characters: nothing is XORed, valid exactly when the last two read as 0
      {"$G", 1},
      {"$GPZ", 1},
      {"12", 0},
      {"$A*4Z", 0},  // '4Z' reads as 4, XOR of 'A' is 0x41
      {"$\x04*4Z", 1},  // XOR 4 matches the single digit read from "4Z"
      {"$A*Z1", 0},     // leading non-digit reads as 0
      {"$AB41", 1},         // the character before the digits is not checked to be '*'
      {"$\xC1\xC1*00", 1},  // two high bytes cancel out
      {"$\xC1*C1", 0},      // one high byte: negative XOR never matches
  };
  for (const ChecksumCase& c : cases) {
    EXPECT_EQ(IsChecksumValid(c.sentence), c.expected) << "sentence: " << c.sentence;
  }
}

}  // namespace
