/*
 * Checks what a scan of captured receiver output reports: how many sentences are recognised, how
 * many of those fail their checksum, and which talker and kind names occur. Short hand-written
 * captures pin down one rule at a time with exact counts, and recorded output from real receivers
 * then tries the rules together on mixed traffic. ScanOnce starts with an empty set of kinds, so
 * its cases cannot affect each other, while one test shares a set between two captures on purpose.
 * The error percentage, the prefix match and the ZDA search are tested separately.
 */
#include "nmea/capture_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// The GGA, GSA, GSV and RMC samples must keep valid checksums, because the first test expects no
// errors from them. After an edit, the two hex digits must again be the XOR of the characters
// between '$' and '*'.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";
const std::string kGsv = "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75\r\n";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kZda = "$GPZDA,123456.00,14,07,2007,00,00*66\r\n";

struct Scan {
  CaptureTally tally;
  std::set<std::string> kinds;
};

Scan ScanOnce(const std::string& capture) {
  Scan scan;
  scan.tally = TallyCapture(capture, MonitorPrefixes(), scan.kinds);
  return scan;
}

// Five sentences give four kinds: the repeated GSV counts twice in the tally but is listed once.
// The list is sorted, not in order of arrival, so the RMC sent first comes last.
TEST(CaptureScan, ListsTheKindsOfWellFormedOutput) {
  const Scan scan = ScanOnce(kRmc + kGga + kGsa + kGsv + kGsv);
  EXPECT_EQ(FormatKindList(scan.kinds), "$GPGGA\r\n$GPGSA\r\n$GPGSV\r\n$GPRMC\r\n");
  EXPECT_EQ(scan.tally.recognised, 5);
  EXPECT_EQ(scan.tally.checksumErrors, 0);
}

struct TallyCase {
  const char* what;
  std::string capture;
  // Includes the sentences whose checksum fails, so checksumErrors is a part of this number and
  // not an addition to it.
  int recognised;
  int checksumErrors;
  std::string kinds;
};

// In the talker case, five sentences go in, $ZQ and $IN drop out, $GN and $GL fail on their *00
// and kRmc is good: 3 recognised, 2 errors. The NUL is added as a one-character std::string
// because a plain literal would end at it.
TEST(CaptureScan, CountsWhatTheMonitorRecognises) {
  const TallyCase cases[] = {
      {"lower case is counted and listed upper", "$gpgga,1*00\r\n" + kRmc, 2, 1, "$GPGGA\r\n$GPRMC\r\n"},
      {"$ZQ and $IN are not recognised, $GN and $GL are",
       "$ZQZDA,1*00\r\n$INRMC,1*00\r\n$GNRMC,1*00\r\n$GLGSV,1*00\r\n" + kRmc, 3, 2,
       "$GLGSV\r\n$GNRMC\r\n$GPRMC\r\n"},
      {"a sentence the capture cut off is not counted", kRmc + "$GPGSA,A,3*3", 1, 0, "$GPRMC\r\n"},
      {"a missing '*' fails that sentence alone", "$GPGGA,123519,4807.038\r\n" + kRmc + kGsa, 3, 1,
       "$GPGGA\r\n$GPGSA\r\n$GPRMC\r\n"},
      {"a NUL inside a sentence cuts it off, the next counts",
       "$GPGGA,1" + std::string(1, '\0') + "23\r\n" + kRmc, 1, 0, "$GPRMC\r\n"},
      {"empty capture", "", 0, 0, ""},
      {"no '*' anywhere: each counted and failing", "$GPRMC,1,2,3\r\n$GPGGA,4,5\r\n", 2, 2,
       "$GPGGA\r\n$GPRMC\r\n"},
  };
  for (const TallyCase& c : cases) {
    const Scan scan = ScanOnce(c.capture);
    EXPECT_EQ(scan.tally.recognised, c.recognised) << c.what;
    EXPECT_EQ(scan.tally.checksumErrors, c.checksumErrors) << c.what;
    EXPECT_EQ(FormatKindList(scan.kinds), c.kinds) << c.what;
  }
}

// The scan has to add to the set it is given: if it cleared it first, the RMC of the first call
// would be gone after the second.
TEST(CaptureScan, KindsAccumulateAcrossCaptures) {
  std::set<std::string> kinds;
  TallyCapture(kRmc, MonitorPrefixes(), kinds);
  TallyCapture(kGga, MonitorPrefixes(), kinds);
  EXPECT_EQ(FormatKindList(kinds), "$GPGGA\r\n$GPRMC\r\n");
}

// Percentages round down, so 199 of 200 is 99, but an error rate above zero shows as at least 1: 1
// of 150 is 0.67 percent and gives 1. No sentences at all gives 0.
TEST(CaptureScan, ErrorPercentIsCutDownButNeverHidesAnError) {
  struct {
    int bad;
    int total;
    int percent;
  } const cases[] = {{1, 150, 1}, {1, 100, 1}, {3, 200, 1}, {2, 3, 66},
                     {199, 200, 99}, {50, 50, 100}, {0, 50, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    // The tally is filled by position, recognised count first, so swapping its two int fields
    // would quietly swap the numbers here.
    EXPECT_EQ(ChecksumErrorPercent({c.total, c.bad}), c.percent) << c.bad << " of " << c.total;
  }
}

TEST(CaptureScan, PrefixesMatchRegardlessOfCase) {
  const auto prefixes = MonitorPrefixes();
  EXPECT_EQ(IsKnownPrefix(prefixes, "$gp"), 1);
  EXPECT_EQ(IsKnownPrefix(prefixes, "$Pg"), 1);
  EXPECT_EQ(IsKnownPrefix(prefixes, "$ZQ"), 0);
  for (const char* talker : {"$GN", "$GL", "$GA", "$GB", "$BD", "$GQ", "$QZ", "$gi"}) {
    EXPECT_EQ(IsKnownPrefix(prefixes, talker), 1) << talker;
  }
  // The whole prefix has to match; beginning with the known $GP is not enough.
  EXPECT_EQ(IsKnownPrefix(prefixes, "$GPR"), 0);
}

// The list or the shown text may tell of a ZDA sentence; only the talker and
// kind as written count.
TEST(CaptureScan, ZdaIsDetectedInTheListOrTheText) {
  EXPECT_EQ(IsZdaDetected("$GPRMC\r\n$GPZDA\r\n", ""), 1);
  EXPECT_EQ(IsZdaDetected("", "...,E*47\r\n$GPZDA,1"), 1) << "too near the end to be tallied";
  EXPECT_EQ(IsZdaDetected("$GPRMC\r\n", kRmc), 0);
  EXPECT_EQ(IsZdaDetected("", "$gpzda,123456.00"), 0);
  EXPECT_EQ(IsZdaDetected("", "$ZQZDA,123456.00"), 0);
}

// A capture's receiver output, without the recorder's '#' comment lines.
std::string ReceiverOutput(const std::string& file) {
  // Binary mode keeps the CR LF pairs and the raw bytes of binary frames as recorded, also where
  // text mode would translate them.
  std::ifstream in(std::string(MERIDANE_CAPTURES_DIR) + "/" + file, std::ios::binary);
  // A failed EXPECT does not leave the function: a missing file yields empty output, and the kind
  // lists compared later fail as well.
  EXPECT_TRUE(in) << file << " missing";
  std::string output;
  for (std::string line; std::getline(in, line);) {
    // getline removes only the '\n', so the '\r' is still on the line and adding '\n' restores the
    // full line end.
    if (!line.starts_with('#')) output += line + "\n";
  }
  return output;
}

// Multi-constellation receivers: every talker is listed and counted.
TEST(CaptureScan, RealMultiConstellationCaptures) {
  // A SiRF III on USB: GN and GL beside GP, every checksum good.
  const Scan sirf = ScanOnce(ReceiverOutput("bu353-glonass.log"));
  EXPECT_EQ(FormatKindList(sirf.kinds), "$GLGSV\r\n$GNGSA\r\n$GNRMC\r\n$GPGGA\r\n$GPGSV\r\n$GPZDA\r\n");
  EXPECT_EQ(sirf.tally.checksumErrors, 0);

  // An ST Teseo: BeiDou, Galileo, GN and GP, with one bad $GPGSV checksum
  // among some three hundred sentences; its own $PSTM sentences are not counted.
  const Scan teseo = ScanOnce(ReceiverOutput("st-teseo-liv4f.log"));
  EXPECT_EQ(FormatKindList(teseo.kinds),
            "$BDGSV\r\n$GAGSV\r\n$GNGBS\r\n$GNGGA\r\n$GNGSA\r\n$GNGST\r\n$GNRMC\r\n$GNVTG\r\n$GPGSV\r\n$GPTXT\r\n");
  EXPECT_EQ(teseo.tally.checksumErrors, 1);
  EXPECT_GT(teseo.tally.recognised, 250);
  // One error in more than 250 sentences is below half a percent, so this is the raised minimum of
  // 1 at work on real data.
  EXPECT_EQ(ChecksumErrorPercent(teseo.tally), 1);

  // A u-blox 8 with UBX frames, NUL bytes and all, between its sentences:
  // every sentence after a frame is counted, none of them in error.
  const Scan ublox = ScanOnce(ReceiverOutput("ublox8-uniqid-monhw.log"));
  EXPECT_EQ(FormatKindList(ublox.kinds),
            "$GLGSV\r\n$GNGGA\r\n$GNGLL\r\n$GNGSA\r\n$GNRMC\r\n$GNTXT\r\n$GNVTG\r\n$GPGSV\r\n");
  EXPECT_EQ(ublox.tally.recognised, 52);
  EXPECT_EQ(ublox.tally.checksumErrors, 0);
}

}  // namespace
