/*
 * Checks which time sentences count as a true time, and what a search through a stream of them
 * reports. Most bodies are written without frame or checksum; Framed adds both, so the judging
 * cases differ only in their fields. Those cases hand one sentence straight to JudgeTimeSentence,
 * while the search cases go through Search, which cuts a text into frames, gives them to a
 * TimeSentenceSearch and returns what it took together with its reasons for passing others over.
 * Both are judged against the fixed kFloor, so the results do not change with the day of the
 * build.
 */
#include "nmea/time_validity.h"

#include "nmea/stream_framer.h"
#include "nmea/time_sentence_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono;

// The floor these tests judge by, as if the program had been built that day.
constexpr sys_days kFloor{2026y / January / 1};

// "$" + body + "*" + the body's checksum.
std::string Framed(const std::string& body) {
  // XOR of bytes never exceeds 0xFF, so two hex digits and the closing NUL fit in `digits`. The
  // cast keeps a char above 0x7F from being sign-extended into the higher bits. A body of "A"
  // gives 0x41 and so "$A*41".
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return "$" + body + "*" + digits;
}

struct JudgeCase {
  const char* what;
  // What stands between the "$" and the "*"; Framed adds the rest.
  std::string body;
  // kNone stands both for a true time and for a sentence that is no time sentence.
  TimeSentenceFault fault;
};

// A missing field outweighs what the others say: the void RMC with too few fields is expected as
// kCutShort, not kNoFix.
TEST(JudgeTimeSentence, TakesOnlyATrueTime) {
  using enum TimeSentenceFault;
  // The commas count, even between empty fields: an RMC needs at least eleven and a ZDA six, or
  // the case turns into kCutShort. The floor itself is still valid: 010126 at 000000.000 passes,
  // one millisecond earlier does not. In the rollover case 070807 is 7 August 2007, exactly 7168
  // days before the 23 March 2027 of the valid RMCs.
  const JudgeCase cases[] = {
      {"RMC with a fix", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230327,003.1,W", kNone},
      {"GN talker", "GNRMC,135806.000,A,4723.00484,N,00045.88150,E,0.5,120.9,210327,,,A,C", kNone},
      {"lower case", "gprmc,123519,a,4807.038,n,01131.000,e,022.4,084.4,230327,003.1,w", kNone},
      {"RMC without a date: the PC's date will do", "GPRMC,123519.25,A,4807.038,N,01131.000,E,,,,,", kNone},
      {"RMC on the floor's first millisecond", "GPRMC,000000.000,A,,,,,,,010126,,", kNone},
      {"ZDA", "GPZDA,201530.50,04,07,2027,-05,00", kNone},
      {"ZDA of a GN receiver", "GNZDA,201530.50,04,07,2027,-05,00", kNone},
      {"$ZQZDA", "ZQZDA,201530.50,04,07,2027,-05,00", kNone},
      {"ZDA with empty zone fields", "GPZDA,081411.000,26,05,2027,,", kNone},
      {"no time sentence: nothing to judge", "GPGGA,,,,,,0,00,99.99,,,,,,", kNone},

      {"void RMC of a receiver without a fix", "GPRMC,,V,,,,,,,,,,N", kNoFix},
      {"void RMC with a time", "GPRMC,205150.00,V,,,,,,,,,,,V", kNoFix},
      {"RMC without a status", "GPRMC,123519,,4807.038,N,01131.000,E,022.4,084.4,230327,003.1,W", kNoFix},
      {"RMC with status A but no time", "GPRMC,,A,4807.038,N,01131.000,E,022.4,084.4,230327,003.1,W", kNoFix},
      {"ZDA without any field", "GPZDA,,,,,00,00", kNoFix},
      {"ZDA without a time", "GPZDA,,04,07,2027,00,00", kNoFix},
      {"ZDA without a day", "GPZDA,201530.50,,07,2027,-05,00", kNoFix},
      {"ZDA without a month", "GPZDA,201530.50,04,,2027,-05,00", kNoFix},
      {"ZDA without a year", "GPZDA,201530.50,04,07,,-05,00", kNoFix},

      // Whatever the fields that remain say, and whatever the checksum.
      {"RMC cut short", "GPRMC,123519", kCutShort},
      {"a booting receiver's RMC without its date field", "GPRMC,000344.03,A,4808.9992,N,4,02.3", kCutShort},
      {"RMC without its last field", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230327,003.1", kCutShort},
      {"void RMC cut short", "GPRMC,,V,,", kCutShort},
      {"ZDA without its zone fields", "GPZDA,201530.50,04,07,2027", kCutShort},
      {"ZDA without its zone minutes", "GPZDA,201530.50,04,07,2027,00", kCutShort},

      {"a cold start's default date", "GPZDA,000427.00,22,08,1999,,", kBeforeBuildDate},
      {"GPS epoch in an RMC: 80 is 1980", "GPRMC,000015,A,,,,,,,060180,,", kBeforeBuildDate},
      {"1024 weeks early after a rollover", "GPRMC,123519,A,,,,,,,070807,,", kBeforeBuildDate},
      {"the floor's last millisecond before", "GPZDA,235959.999,31,12,2025,00,00", kBeforeBuildDate},

      {"month 0", "GPZDA,201530.50,04,00,2027,,", kNoSuchMoment},
      {"30 February", "GPRMC,123519,A,,,,,,,300227,,", kNoSuchMoment},
      {"hour 24", "GPZDA,240000.00,04,07,2027,,", kNoSuchMoment},
      {"minute 60 without a date", "GPRMC,126000,A,,,,,,,,,", kNoSuchMoment},
      {"a time of four digits", "GPRMC,1235,A,,,,,,,230327,,", kNoSuchMoment},
      {"a time that is no number", "GPZDA,12x519,04,07,2027,,", kNoSuchMoment},
      {"a date of four digits", "GPRMC,123519,A,,,,,,,2303,,", kNoSuchMoment},
      {"a ZDA year of two digits", "GPZDA,201530.50,04,07,27,,", kNoSuchMoment},
      {"a ZDA year past 9999, which 16 bits would cut to 2026", "GPZDA,201530.50,04,07,67562,,", kNoSuchMoment},
      {"a ZDA year of five digits", "GPZDA,201530.50,04,07,02027,,", kNoSuchMoment},
      {"a ZDA year with a sign", "GPZDA,201530.50,04,07,+2027,,", kNoSuchMoment},
      {"a ZDA day with a sign", "GPZDA,201530.50,-4,07,2027,,", kNoSuchMoment},
      {"a ZDA month with a sign", "GPZDA,201530.50,04,+7,2027,,", kNoSuchMoment},

      {"leap second in a ZDA", "GPZDA,235960.00,31,12,2026,00,00", kLeapSecond},
      {"leap second in a dateless RMC", "GPRMC,235960,A,,,,,,,,,", kLeapSecond},
  };
  for (const JudgeCase& c : cases) {
    const std::string sentence = Framed(c.body);
    EXPECT_EQ(JudgeTimeSentence(sentence, kFloor), c.fault) << c.what << ": " << sentence;
  }
}

// What a search of the whole of `text` for `kind` finds and passes over.
struct Searched {
  std::vector<std::string> found;
  SyncFailure seen;
};
// Each call starts with a new search and an empty SyncFailure, so counts and reasons never carry
// over from one text to the next.
Searched Search(const std::string& kind, const std::string& text) {
  TimeSentenceSearch search(kind, kFloor);
  Searched searched;
  // Take has to come before Found: it sorts the frames and notes in `seen` why it passed any over.
  search.Take(FramesOf(text), searched.seen);
  for (const Frame& frame : search.Found()) searched.found.push_back(frame.sentence);
  return searched;
}

TEST(TimeSentenceSearch, PassesOverSentencesWithoutATrueTimeAndNamesTheStrongestReason) {
  const std::string voidRmc = Framed("GPRMC,,V,,,,,,,,,,N");
  const std::string coldStart = Framed("GPRMC,000427,A,,,,,,,220899,,");
  const std::string valid = Framed("GPRMC,123519,A,,,,,,,230327,,");
  const std::string gga = Framed("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  const std::string text = voidRmc + "\r\n" + gga + "\r\n" + coldStart + "\r\n" + valid + "\r\n" + valid + "\r\n";

  const Searched found = Search("$GPRMC", text);
  // The same sentence sent twice is found twice; the search does not drop duplicates.
  EXPECT_EQ(found.found, (std::vector<std::string>{valid, valid}));
  EXPECT_EQ(found.seen.strongest, TimeSentenceFault::kBeforeBuildDate);
  // The void RMC and the one dated 22 August 1999. The GGA is of another kind and is not counted.
  EXPECT_EQ(found.seen.passedOver, 2);

  const Searched none = Search("$GPRMC", voidRmc + "\r\n" + coldStart + "\r\n" + voidRmc + "\r\n");
  EXPECT_TRUE(none.found.empty());
  EXPECT_EQ(none.seen.strongest, TimeSentenceFault::kBeforeBuildDate) << "the strongest, though a void one came last";

  const Searched other = Search("$GPZDA", text);
  EXPECT_TRUE(other.found.empty());
  EXPECT_EQ(other.seen.strongest, TimeSentenceFault::kNone) << "no sentence of the kind came";

  // A 2019 receiver's first RMC after a cold boot, cut short, with a wrong
  // checksum; a whole one follows a line later.
  const std::string cut = "$GPRMC,000344.03,A,4808.9992,N,4,02.3*05";
  const std::string whole = Framed("GPRMC,000345.00,A,4808.9992,N,01131.000,E,0.0,0.0,230327,,,A");
  const Searched afterCut = Search("$GPRMC", cut + "\r\n" + whole + "\r\n");
  EXPECT_EQ(afterCut.found, std::vector<std::string>{whole});
  // Finding a true time does not wipe out the reason noted before it.
  EXPECT_EQ(afterCut.seen.strongest, TimeSentenceFault::kCutShort);
}

// A twin is the same sentence type from another talker, such as $INRMC beside $GPRMC. It is named
// even when void, and whether it comes before or after the wanted kind. In the first case a void
// twin is followed by a true one, and the true time must win.
TEST(TimeSentenceSearch, NamesAnotherTalkersKindWithATrueTimeBesideVoidOnesOfTheKind) {
  const std::string voidRmc = Framed("GPRMC,,V,,,,,,,,,,N");
  const std::string voidIn = Framed("INRMC,,V,,,,,,,,,,N");
  const std::string inRmc = Framed("INRMC,194103,A,4426.1134,N,07140.5558,W,5.3,77.0,160927,15.8,W");
  const std::string gaRmc = Framed("GARMC,194103,A,4426.1134,N,07140.5558,W,5.3,77.0,160927,15.8,W");
  struct TwinCase {
    std::string text;
    std::string twin;
    bool trueTime;
  } const cases[] = {
      {voidRmc + "\r\n" + voidIn + "\r\n" + inRmc + "\r\n", "$INRMC", true},
      {voidIn + "\r\n", "$INRMC", false},
      {gaRmc + "\r\n" + voidRmc + "\r\n", "$GARMC", true},
      {voidRmc + "\r\n", "", false},
  };
  for (const TwinCase& c : cases) {
    const Searched searched = Search("$GPRMC", c.text);
    EXPECT_EQ(searched.seen.twinKind, c.twin) << c.text;
    EXPECT_EQ(searched.seen.twinHasTrueTime, c.trueTime) << c.text;
  }
}

TEST(StrongerFault, RanksTheReasonsForPassingOver) {
  using enum TimeSentenceFault;
  // Weakest first.
  const TimeSentenceFault ranked[] = {kNone, kCutShort, kNoFix, kLeapSecond, kNoSuchMoment, kBeforeBuildDate};
  // The inner loop starts at `weaker`, so a fault is also compared with itself: 21 pairs from six
  // faults. Asking in both orders shows that the strongest reason cannot depend on which sentence
  // came first.
  for (std::size_t weaker = 0; weaker < std::size(ranked); ++weaker) {
    for (std::size_t stronger = weaker; stronger < std::size(ranked); ++stronger) {
      EXPECT_EQ(StrongerFault(ranked[weaker], ranked[stronger]), ranked[stronger]) << weaker << " " << stronger;
      EXPECT_EQ(StrongerFault(ranked[stronger], ranked[weaker]), ranked[stronger]) << weaker << " " << stronger;
    }
  }
}

TEST(TimeSentenceSearch, LeavesTheChecksumToTheClockSetterAndTakesOnlyWholeSentences) {
  // A true time with a wrong checksum is taken: the clock setter reports it.
  std::string wrongChecksum = Framed("GNZDA,201530.50,04,07,2027,-05,00");
  // Swaps the last digit for one that surely differs: "0" becomes "1", everything else becomes
  // "0".
  wrongChecksum.back() = wrongChecksum.back() == '0' ? '1' : '0';
  // The kind is given in lower case and the sentence in upper case, so the match must ignore case,
  // and the junk before the "$" must not end up in the result.
  EXPECT_EQ(Search("$gnzda", "junk" + wrongChecksum + "\r\n").found, std::vector<std::string>{wrongChecksum});

  // A copy whose line end has not come yet is no sentence, nor one whose
  // address only begins like the kind's.
  const std::string valid = Framed("GPZDA,201530.50,04,07,2027,-05,00");
  // The void ZDA has its line end but no time, and the true one lacks its line end, so neither is
  // found.
  EXPECT_TRUE(Search("$GPZDA", Framed("GPZDA,,,,,00,00") + "\r\n" + valid).found.empty());
  EXPECT_TRUE(Search("$GPZDA", Framed("GPZDAX,201530.50,04,07,2027,-05,00") + "\r\n").found.empty());
}

}  // namespace
