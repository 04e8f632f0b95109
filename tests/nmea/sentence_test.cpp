#include "nmea/sentence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FindCase {
  const char* what;
  std::string kind;
  std::string text;
  std::string expected;
};

const std::string kZda = "$GPZDA,123456.00,14,07,2007,00,00*66";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

TEST(FindSentence, CutsTheFirstCompleteSentenceOfTheKind) {
  const FindCase cases[] = {
      {"sentence between junk and the next one", "$GPZDA", "junk" + kZda + "\r\n" + kGga + "\r\n", kZda},
      {"lower-case kind finds upper-case text", "$gpzda", kZda + "\r\n", kZda},
      {"lower-case sentence returned as the text has it", "$GPZDA",
       "$gpzda,123456.00,14,07,2007,00,00*6a\r\n", "$gpzda,123456.00,14,07,2007,00,00*6a"},
      {"CR not yet arrived", "$GPZDA", kGga + "\r\n$GPZDA,123456.00,14,07,20", ""},
      {"text ends right after the checksum digits", "$GPZDA", kZda, ""},
      {"LF alone does not end a sentence", "$GPZDA", kZda + "\n", ""},
      {"kind absent", "$GPZDA", kGga + "\r\n", ""},
      {"empty text", "$GPZDA", "", ""},
      {"empty kind in empty text", "", "", ""},
      {"empty kind starts at the text's beginning", "", kGga + "\r\n", kGga},
      {"first occurrence damaged: runs on to the next proper end", "$GPZDA",
       "$GPZDA,1234\r\n" + kZda + "\r\n", "$GPZDA,1234\r\n" + kZda},
      {"only the first occurrence counts, even when incomplete", "$GPZDA",
       "$GPZDA,1234\r\n$GPGGA,1", ""},
      {"CR at index below 3 is passed over", "$", "$*\r1*AB\r\n", "$*\r1*AB"},
      {"the kind may match inside another word", "GPZDA", "xx" + kZda + "\r\n", kZda.substr(1)},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindSentence(c.kind, c.text), c.expected) << c.what << "\ntext: " << c.text;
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
