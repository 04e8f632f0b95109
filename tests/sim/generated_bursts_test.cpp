#include "nmea/build_date.h"
#include "nmea/sentence.h"
#include "nmea/time_validity.h"
#include "tests/sim/running_receiver.h"
#include "tests/sim/sentence_text.h"
#include "sim/burst_generator.h"
#include "sim/sentence_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono;
using nmeasim::SentenceKind;
using nmeasim::SimFaults;
using nmeasim::SimOptions;

namespace {

// At ten bits a byte, 400 bytes pass in some 35 ms here, so the limits below measure the
// simulator's timing more than the line's.
SimOptions FastOptions() {
  SimOptions options;
  options.baud = 115200;
  return options;
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The sentence up to its '*': "$GPZDA,123456.00,14,07,2007,00,00".
std::string Body(const ReceivedLine& line) { return line.text.substr(0, line.text.find('*')); }

// What a GPZDA sentence with zone 00,00 holds for the second `at` lies in.
std::string ZdaBodyFor(system_clock::time_point at) {
  // Both roundings go down: 23:59:59.4 on the 14th gives day 14 and clock 23:59:59, to which the
  // text adds a fixed ".00".
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(at) - day};
  char body[64];
  std::snprintf(body, sizeof body, "$GPZDA,%02d%02d%02d.00,%02u,%02u,%04d,00,00",
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
  return body;
}

TEST(GeneratedBursts, ReportTheGivenStartTimeOrTheSecondTheyStartIn) {
  SimOptions given = FastOptions();
  given.kinds = {SentenceKind::RMC, SentenceKind::ZDA};
  given.talker = nmeasim::Talker::GN;
  // This outranks the GN talker for ZDA alone: the checks expect $GNRMC beside $ZQZDA.
  given.zdaTalkerZQ = true;
  // The zone is only appended: the expected time stays 23:59:59 and is not moved by five hours.
  given.zdaZone = "-05,00";
  given.startUtc = sys_days(2007y / 7 / 14) + 23h + 59min + 59s;  // the date turns at the second burst
  SimOptions systemClock = FastOptions();
  systemClock.kinds = {SentenceKind::ZDA};
  RunningReceiver givenReceiver(given);
  RunningReceiver systemClockReceiver(systemClock);

  const std::vector<ReceivedLine> lines = givenReceiver.farEnd.ReadLines(4);
  const std::vector<std::string> firstRmc = FieldsOf(lines[0].text);
  const std::vector<std::string> secondRmc = FieldsOf(lines[2].text);
  ASSERT_EQ(firstRmc.size(), 13u) << lines[0].text;
  ASSERT_EQ(secondRmc.size(), 13u) << lines[2].text;
  EXPECT_EQ(firstRmc[0], "$GNRMC");
  EXPECT_EQ(firstRmc[1], "235959.00");
  EXPECT_EQ(firstRmc[2], "A");
  EXPECT_EQ(firstRmc[9], "140707");
  EXPECT_EQ(secondRmc[1], "000000.00");
  EXPECT_EQ(secondRmc[9], "150707");
  EXPECT_EQ(Body(lines[1]), "$ZQZDA,235959.00,14,07,2007,-05,00");
  EXPECT_EQ(Body(lines[3]), "$ZQZDA,000000.00,15,07,2007,-05,00");
  const auto cadence = lines[2].firstByte - lines[0].firstByte;
  EXPECT_GT(cadence, 900ms);
  EXPECT_LT(cadence, 1100ms);

  for (const ReceivedLine& line : systemClockReceiver.farEnd.ReadLines(2)) {
    // A burst sent early fails too: 10 ms before its second it would lie 990 ms into the previous
    // one.
    EXPECT_LT(line.firstByte - floor<seconds>(line.firstByte), 100ms) << line.text;
    EXPECT_EQ(Body(line), ZdaBodyFor(line.firstByte));
  }
}

struct FaultCase {
  const char* what;
  SimFaults faults;
  // Checks sentence i, counted from 1 over both bursts, as read.
  std::function<void(int i, const ReceivedLine& line)> check;
};

// The order within a burst, so sentence i has index (i - 1) % 7: sentence 8 opens the second burst
// and gives index 0, $GPGGA.
const std::vector<std::string> kDefaultKinds = {"$GPGGA", "$GPGSA", "$GPGSV", "$GPGSV", "$GPGSV", "$GPRMC", "$GPZDA"};

// Two bursts of the default seven sentences each, so that counters running
// over bursts show. The receivers run side by side.
TEST(GeneratedBursts, FaultsLandOnExactlyTheSentencesAsked) {
  const FaultCase cases[] = {
      {"no fault",
       {},
       [](int i, const ReceivedLine& line) {
         const std::string sentence = WithoutLineEnd(line.text);
         EXPECT_EQ(FieldsOf(sentence)[0], kDefaultKinds[static_cast<std::size_t>((i - 1) % 7)]);
         EXPECT_EQ(IsChecksumValid(sentence), 1);
         EXPECT_EQ(sentence[sentence.size() - 3], '*');
         EXPECT_TRUE(IsUpperHexDigit(sentence[sentence.size() - 2]) && IsUpperHexDigit(sentence.back()));
       }},
      {"bad checksum on every 3rd sentence",
       {.badChecksumEvery = 3},
       [](int i, const ReceivedLine& line) {
         // Three does not divide seven, so a count running on hits 3, 6, 9 and 12, while one begun
         // anew with each burst would hit 3, 6, 10 and 13.
         EXPECT_EQ(IsChecksumValid(WithoutLineEnd(line.text)), i % 3 == 0 ? 0 : 1);
       }},
      {"missing '*' on every 5th sentence",
       {.missingStarEvery = 5},
       [](int i, const ReceivedLine& line) {
         std::string sentence = WithoutLineEnd(line.text);
         EXPECT_EQ(sentence.find('*') == std::string::npos, i % 5 == 0);
         // The checksum digits are still sent, so putting the star back before the last two
         // characters has to give a valid sentence: "N53" becomes "N*53".
         if (i % 5 == 0) sentence.insert(sentence.size() - 2, "*");
         EXPECT_EQ(IsChecksumValid(sentence), 1) << "with the '*' in place: " << sentence;
       }},
      {"lower case",
       {.lowerCase = true},
       [](int, const ReceivedLine& line) {
         EXPECT_EQ(line.text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
         EXPECT_TRUE(line.text.starts_with("$gp"));
         EXPECT_EQ(IsChecksumValid(WithoutLineEnd(line.text)), 1);
       }},
      {"NUL after the 2nd sentence of each burst",
       {.nulAfterSentence = 2},
       [](int i, const ReceivedLine& line) {
         // The NUL follows the line end of sentences 2 and 9, so it is read as the first character
         // of sentences 3 and 10.
         const bool afterNul = i == 3 || i == 10;
         EXPECT_EQ(line.text.front(), afterNul ? '\0' : '$');
         EXPECT_EQ(IsChecksumValid(WithoutLineEnd(line.text.substr(afterNul ? 1 : 0))), 1);
       }},
      {"pause of 300 ms after the first byte of each burst",
       {.pauseMs = 300},
       [](int i, const ReceivedLine& line) {
         EXPECT_EQ(IsChecksumValid(WithoutLineEnd(line.text)), 1);
         // Sentences 1 and 8 open the two bursts; the pause after their first byte shows as the
         // time from first to last byte.
         if (i == 1 || i == 8) {
           EXPECT_LT(line.firstByte - floor<seconds>(line.firstByte), 100ms);
           EXPECT_GE(line.lastByte - line.firstByte, 200ms);
           EXPECT_LT(line.lastByte - line.firstByte, 600ms);
         }
       }},
  };

  // Held by pointer, so the vector can grow without moving a receiver that is already running.
  std::vector<std::unique_ptr<RunningReceiver>> receivers;
  for (const FaultCase& c : cases) {
    SimOptions options = FastOptions();
    options.faults = c.faults;
    receivers.push_back(std::make_unique<RunningReceiver>(options));
  }
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const std::vector<ReceivedLine> lines = receivers[n]->farEnd.ReadLines(14);
    for (int i = 1; i <= 14; ++i) {
      const ReceivedLine& line = lines[static_cast<std::size_t>(i - 1)];
      SCOPED_TRACE(std::string(cases[n].what) + ", sentence " + std::to_string(i) + ": " + line.text);
      // An empty or cut line ends the test here, before a check takes its front or counts back
      // from its end.
      ASSERT_TRUE(line.text.ends_with("\r\n"));
      cases[n].check(i, line);
    }
  }
}

}  // namespace

namespace {

// A receiver from a cold start: what it sends before its fix is passed over
// by the synchronisation for the reason a real one's would be; the bursts
// after it hold times that are taken. The GN talker covers ZDA too.
TEST(GeneratedBursts, ANoFixPhaseComesFirstAndThenTheFix) {
  SimOptions options;
  options.kinds = {SentenceKind::GGA, SentenceKind::RMC, SentenceKind::ZDA};
  options.talker = nmeasim::Talker::GN;
  options.noFixSeconds = 2;
  nmeasim::BurstGenerator generator(options);
  const sys_seconds now = floor<seconds>(system_clock::now());

  for (int second = 0; second < 2; ++second) {
    const std::vector<std::string> burst = generator.Next(now + seconds(second));
    ASSERT_EQ(burst.size(), 3u);
    EXPECT_EQ(burst[0], nmeasim::BuildSentence({"GNGGA", "", "", "", "", "", "0", "00", "99.99", "", "", "", "", "", ""}));
    EXPECT_EQ(burst[1], nmeasim::BuildSentence({"GNRMC", "", "V", "", "", "", "", "", "", "", "", "", "N"}));
    // Without a fix the clock counts from midnight on 22 August 1999, whatever time is passed in:
    // the second call gives 000001.00.
    EXPECT_EQ(burst[2], nmeasim::BuildSentence({"GNZDA", "00000" + std::to_string(second) + ".00", "22", "08", "1999",
                                                "00", "00"}));
    EXPECT_EQ(JudgeTimeSentence(WithoutLineEnd(burst[1]), kBuildDate), TimeSentenceFault::kNoFix);
    // A ZDA has no status field, so only its old date gives it away.
    EXPECT_EQ(JudgeTimeSentence(WithoutLineEnd(burst[2]), kBuildDate), TimeSentenceFault::kBeforeBuildDate);
  }
  const std::vector<std::string> fixed = generator.Next(now + 2s);
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_EQ(FieldsOf(fixed[1])[2], "A");
  EXPECT_EQ(FieldsOf(fixed[2])[0], "$GNZDA");
  EXPECT_EQ(JudgeTimeSentence(WithoutLineEnd(fixed[1]), kBuildDate), TimeSentenceFault::kNone);
  EXPECT_EQ(JudgeTimeSentence(WithoutLineEnd(fixed[2]), kBuildDate), TimeSentenceFault::kNone);
}

}  // namespace

namespace {

// The habits of real receivers that a burst shows by itself: a fraction of a
// second at a higher rate, a binary frame or an AIS line first, a text
// sentence of any length, and a fix lost again.
TEST(GeneratedBursts, TakeTheHabitsOfRealReceivers) {
  const sys_time<milliseconds> epoch = sys_days(2027y / 3 / 1) + 8h + 500ms;
  SimOptions options;
  options.kinds = {SentenceKind::RMC};
  options.talker = nmeasim::Talker::IN;
  options.opening = nmeasim::Opening::Ubx;
  options.textBytes = 193;
  options.fixLostAfterBursts = 1;
  nmeasim::BurstGenerator generator(options);

  const std::vector<std::string> first = generator.Next(epoch);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].substr(0, 4), "\xB5\x62\x01\x07") << "a NAV-PVT frame";
  EXPECT_EQ(first[0].size(), 100u);
  EXPECT_EQ(first[1].size(), 193u);
  EXPECT_EQ(FieldsOf(first[1])[0], "$INTXT");
  EXPECT_EQ(FieldsOf(first[2])[0], "$INRMC");
  EXPECT_EQ(FieldsOf(first[2])[1], "080000.50") << "the epoch with its fraction";
  EXPECT_EQ(FieldsOf(first[2])[2], "A");
  EXPECT_EQ(FieldsOf(generator.Next(epoch + 500ms)[2])[2], "V") << "the fix lost after one burst";

  options.opening = nmeasim::Opening::AisOwnPosition;
  options.textBytes = 0;
  const std::vector<std::string> ais = nmeasim::BurstGenerator(options).Next(epoch);
  ASSERT_EQ(ais.size(), 2u);
  EXPECT_EQ(FieldsOf(ais[0])[0], "!AIVDO");
  EXPECT_EQ(IsChecksumValid(WithoutLineEnd(ais[0])), 1);
}

}  // namespace
