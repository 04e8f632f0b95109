/*
 * Tests replay at three levels: GroupIntoBursts on hand-written lines, ReadReplayFile on a
 * capture, and a running receiver that sends the same capture. The last test takes its expected
 * lines from CaptureSentences, which reads the file by itself, so a mistake in the replay reader
 * does not slip into both sides of the comparison.
 */
#include "tests/sim/running_receiver.h"
#include "sim/replay_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono;

namespace {

// The build defines the macro as a string; the paths below add their own slash.
const std::string kCaptures = MERIDANE_CAPTURES_DIR;

std::vector<std::size_t> BurstSizes(const std::vector<nmeasim::ReplayBurst>& bursts) {
  std::vector<std::size_t> sizes;
  for (const nmeasim::ReplayBurst& burst : bursts) sizes.push_back(burst.size());
  return sizes;
}

struct GroupingCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::size_t> sizes;
};

// A sentence without a time joins the burst under way, as the GSV in the first case does. Where
// the times are empty, the repeated RMC makes the split, giving 3 and 1. The *00 endings cannot
// all be right checksums, so grouping must not depend on them.
TEST(ReplayGrouping, ANewBurstBeginsWhereTheUtcTimeMovesOn) {
  const GroupingCase cases[] = {
      {"RMC time changes; GSV follows its burst",
       {"$GPRMC,120000.00,A,x*00\r\n", "$GPGSV,1,1,00*79\r\n", "$GPRMC,120001.00,A,x*00\r\n"},
       {2, 1}},
      {"banner lines without time stay with what follows them",
       {"$SkyTraq,Venus6\r\n", "$ver,011023,rev,090210\r\n", "$GPGGA,085032.00,x*00\r\n", "$GPGSA,A,3*00\r\n",
        "$GPGGA,085033.00,x*00\r\n"},
       {4, 1}},
      {"no fix: empty times, split where a kind comes again",
       {"$GPRMC,,V,,,,,,,,,,N*53\r\n", "$GPGGA,,,,,,0,00,99.99,,,,,,*48\r\n", "$GPZDA,,,,,00,00*48\r\n",
        "$GPRMC,,V,,,,,,,,,,N*53\r\n"},
       {3, 1}},
      {"GLL carries its time in the fifth field",
       {"$GPGLL,5547.82107,N,02334.14132,E,152504.50,A,A*67\r\n", "$GPZDA,152504.50,09,12,2009,00,00*65\r\n",
        "$GPRMC,152505.00,A,x*00\r\n"},
       {2, 1}},
      {"doubled '$', lower case, several talkers",
       {"$$GNRMC,135806.000,A*11\r\n", "$$gngga,135806.000,x*78\r\n", "$$GPGSV,3,1,09*69\r\n",
        "$$GNRMC,135807.000,A*11\r\n"},
       {3, 1}},
      {"time backwards is a change too", {"$INRMC,194124,A*60\r\n", "$INRMC,194111,A*60\r\n"}, {1, 1}},
  };
  for (const GroupingCase& c : cases) {
    EXPECT_EQ(BurstSizes(nmeasim::GroupIntoBursts(c.lines)), c.sizes) << c.what;
  }
}

TEST(ReplayFile, SkipsCommentsAndRestoresCrBeforeLf) {
  const std::vector<nmeasim::ReplayBurst> bursts = nmeasim::ReadReplayFile(kCaptures + "/bt451.log");
  // Six $GPTXT lines and the first no-fix round, three more rounds, then the
  // first fixes at half-second steps.
  const std::vector<std::size_t> firstSizes = {13, 7, 7, 7, 2, 8};
  // The next line takes six bursts from the front, so there have to be that many.
  ASSERT_GE(bursts.size(), firstSizes.size());
  EXPECT_EQ(BurstSizes({bursts.begin(), bursts.begin() + 6}), firstSizes);
  for (const nmeasim::ReplayBurst& burst : bursts) {
    for (const std::string& line : burst) {
      // The first LF has to be the last character, so two sentences run together would fail.
      EXPECT_TRUE(line.starts_with("$") && line.ends_with("\r\n") && line.find('\n') == line.size() - 1) << line;
    }
  }
  EXPECT_THROW(nmeasim::ReadReplayFile(kCaptures + "/no-such.log"), std::runtime_error);
}

// The capture's sentences as a receiver sent them: comments gone, CR LF.
std::vector<std::string> CaptureSentences(const std::string& path) {
  // Binary mode keeps the CRs as they are; the loop drops one where present, so LF and CR LF lines
  // both end in CR LF, and a line of CR alone counts as empty.
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> sentences;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with("\r")) line.pop_back();
    if (!line.empty() && !line.starts_with("#")) sentences.push_back(line + "\r\n");
  }
  return sentences;
}

TEST(Replay, SendsTheCaptureLinesOneBurstASecond) {
  const std::string path = kCaptures + "/bt451.log";  // LF line ends in its first part
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.replayFile = path;
  RunningReceiver receiver(options);

  const std::vector<std::string> expected = CaptureSentences(path);
  // Twenty lines are the first two bursts, 13 and 7.
  const std::vector<ReceivedLine> lines = receiver.farEnd.ReadLines(20);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, expected[i]) << "line " << i + 1;
  EXPECT_GT(lines[13].firstByte - lines[12].lastByte, 500ms) << "a new burst begins with line 14";
  // At 115200 baud 1152 bytes pass in 100 ms, which leaves no room for a second's wait inside the
  // burst.
  EXPECT_LT(lines[12].lastByte - lines[0].firstByte, 100ms) << "lines 1 to 13 are one burst";
}

}  // namespace
