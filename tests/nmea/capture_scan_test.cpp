#include "nmea/capture_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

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

TEST(CaptureScan, ListsTheKindsOfWellFormedOutput) {
  const Scan scan = ScanOnce(kRmc + kGga + kGsa + kGsv + kGsv);
  EXPECT_EQ(FormatKindList(scan.kinds), "$GPGGA\r\n$GPGSA\r\n$GPGSV\r\n$GPRMC\r\n");
  EXPECT_EQ(scan.tally.recognised, 5);
  EXPECT_EQ(scan.tally.checksumErrors, 0);
}

struct TallyCase {
  const char* what;
  std::string capture;
  int recognised;
  int checksumErrors;
  std::string kinds;
};

TEST(CaptureScan, CountsWhatTheMonitorRecognises) {
  const TallyCase cases[] = {
      {"lower case is counted and listed upper", "$gpgga,1*00\r\n" + kRmc, 2, 1, "$GPGGA\r\n$GPRMC\r\n"},
      {"$ZQ, $GN and $GL are not recognised",
       "$ZQZDA,1*00\r\n$GNRMC,1*00\r\n$GLGSV,1*00\r\n" + kRmc, 1, 0, "$GPRMC\r\n"},
      {"a '$' among the last six characters is not looked at", kRmc + "$GPZDA", 1, 0, "$GPRMC\r\n"},
      {"a missing '*' joins the next sentence into one failing test",
       "$GPGGA,123519,4807.038\r\n" + kRmc + kGsa, 2, 1, "$GPGGA\r\n$GPGSA\r\n"},
      {"a sentence cut after its '*' is tested on what is there", kRmc + "$GPGSA,A,3*3", 2, 1,
       "$GPGSA\r\n$GPRMC\r\n"},
      {"six characters or fewer: nothing", "$GPRMC", 0, 0, ""},
      {"empty capture", "", 0, 0, ""},
      {"no '*' anywhere: counted, not tested", "$GPRMC,1,2,3\r\n$GPGGA,4,5\r\n", 2, 0, "$GPGGA\r\n$GPRMC\r\n"},
  };
  for (const TallyCase& c : cases) {
    const Scan scan = ScanOnce(c.capture);
    EXPECT_EQ(scan.tally.recognised, c.recognised) << c.what;
    EXPECT_EQ(scan.tally.checksumErrors, c.checksumErrors) << c.what;
    EXPECT_EQ(FormatKindList(scan.kinds), c.kinds) << c.what;
  }
}

TEST(CaptureScan, KindsAccumulateAcrossCaptures) {
  std::set<std::string> kinds;
  TallyCapture(kRmc, MonitorPrefixes(), kinds);
  TallyCapture(kGga, MonitorPrefixes(), kinds);
  EXPECT_EQ(FormatKindList(kinds), "$GPGGA\r\n$GPRMC\r\n");
}

TEST(CaptureScan, ErrorPercentIsCutDownButNeverHidesAnError) {
  struct {
    int bad;
    int total;
    int percent;
  } const cases[] = {{1, 150, 1}, {1, 100, 1}, {3, 200, 1}, {2, 3, 66},
                     {199, 200, 99}, {50, 50, 100}, {0, 50, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChecksumErrorPercent({c.total, c.bad}), c.percent) << c.bad << " of " << c.total;
  }
}

TEST(CaptureScan, PrefixesMatchRegardlessOfCase) {
  const auto prefixes = MonitorPrefixes();
  EXPECT_EQ(IsKnownPrefix(prefixes, "$gp"), 1);
  EXPECT_EQ(IsKnownPrefix(prefixes, "$Pg"), 1);
  EXPECT_EQ(IsKnownPrefix(prefixes, "$ZQ"), 0);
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

// A SiRF III receiver on USB: GN talker beside GP, so only the GP sentences
// count; every sentence in the capture carries a good checksum.
TEST(CaptureScan, RealReceiverCapture) {
  std::ifstream file(MERIDANE_CAPTURES_DIR "/bu353-glonass.log", std::ios::binary);
  ASSERT_TRUE(file) << "capture missing";
  const std::string capture{std::istreambuf_iterator<char>(file), {}};
  const Scan scan = ScanOnce(capture);
  EXPECT_GT(scan.tally.recognised, 0);
  EXPECT_EQ(scan.tally.checksumErrors, 0);
  EXPECT_EQ(scan.kinds.count("$GPZDA"), 1U);
  for (const std::string& kind : scan.kinds) EXPECT_EQ(kind.rfind("$GP", 0), 0U) << kind;
}

}  // namespace
