// Judging what a search heard at one speed: a real receiver's traffic as it
// comes at the line's pace, the same bytes arriving faster than the setting
// could carry them (a receiver at a higher speed behind a pseudo-terminal),
// and what a UART makes of a receiver at another speed.
#include "nmea/heard_traffic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono;

const SteadyTime kListening = SteadyTime{} + hours(1);

nanoseconds ByteTimeAt(int baud) { return ByteTime(*ParseLineParams("baud=" + std::to_string(baud))); }

// A BU-353 GLONASS (SiRF III), as gpsd's test logs keep it: $GN, $GL and
// $GP sentences, RMC and ZDA among them.
std::string Capture() {
  std::ifstream file(std::string(MERIDANE_CAPTURES_DIR) + "/bu353-glonass.log", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(file), {}};
  return text.substr(text.find('$'));
}

// `bytes` handed over `group` at a time, each group when its last byte has
// come at `baud`, the first `firstLate` after that; after every `burst`
// bytes the line is quiet for 400 ms.
ReceivedStream Paced(const std::string& bytes, int baud, std::size_t group, std::size_t burst = 400,
                     milliseconds firstLate = 0ms) {
  ReceivedStream stream{bytes, {}, kListening};
  SteadyTime sent = kListening;
  for (std::size_t end = group; end - group < bytes.size(); end += group) {
    const std::size_t last = std::min(end, bytes.size());
    const std::size_t fromPrevious = last - (stream.pieces.empty() ? 0 : stream.pieces.back().end);
    sent += ByteTimeAt(baud) * static_cast<long long>(fromPrevious);
    if (last / burst != (last - fromPrevious) / burst) sent += 400ms;
    stream.pieces.push_back({last, sent + (stream.pieces.empty() ? firstLate : 0ms)});
  }
  return stream;
}

TEST(HeardTraffic, AReceiverAtTheSettingsSpeedIsNmeaWithItsTalkersAndTimeSentences) {
  const HeardTraffic heard = JudgeHeardTraffic(Paced(Capture(), 4800, 8), ByteTimeAt(4800));
  EXPECT_TRUE(heard.IsNmea());
  EXPECT_GT(heard.sentences, 100);
  EXPECT_EQ(heard.checksumErrors, 0);
  EXPECT_EQ(heard.talkers, (std::set<std::string>{"GL", "GN", "GP"}));
  EXPECT_EQ(heard.timeSentences, (std::set<std::string>{"$GNRMC", "$GPZDA"}));
  EXPECT_FALSE(heard.fasterThanLine);
}

// Only the pace tells a pseudo-terminal's (or USB receiver's) clean bytes
// at a wrong setting; a late first piece, or runs too short to time, must
// not pass for a faster line.
TEST(HeardTraffic, BytesThatCameFasterThanTheSettingCarriesThemAreTold) {
  struct Case {
    int sentAt;
    int setting;
    std::size_t group;
    std::size_t burst;
    milliseconds firstLate;
    bool faster;
  };
  for (const Case c : {Case{38400, 4800, 1, 400, 0ms, true}, Case{38400, 19200, 16, 400, 0ms, true},
                       Case{115200, 57600, 32, 400, 0ms, true}, Case{38400, 38400, 1, 400, 0ms, false},
                       Case{115200, 115200, 64, 400, 20ms, false}, Case{9600, 9600, 1, 400, 15ms, false},
                       // 60 bytes between silences: 5 ms at 115200 baud, too little to time.
                       Case{1000000, 115200, 1, 60, 0ms, false}}) {
    SCOPED_TRACE(std::to_string(c.sentAt) + " read at " + std::to_string(c.setting));
    const HeardTraffic heard =
        JudgeHeardTraffic(Paced(Capture(), c.sentAt, c.group, c.burst, c.firstLate), ByteTimeAt(c.setting));
    EXPECT_TRUE(heard.IsNmea());
    EXPECT_EQ(heard.fasterThanLine, c.faster);
  }
}

// A UART at half the sender's speed samples each byte twice as slowly:
// what it delivers holds '$' and '*' here and there but no sentence.
TEST(HeardTraffic, WhatAWrongSpeedMakesOfTheTrafficIsNoNmea) {
  std::string garbled;
  const std::string capture = Capture();
  for (std::size_t i = 0; i + 1 < capture.size(); i += 2) {
    garbled += static_cast<char>((capture[i] & 0x0F) | ((capture[i + 1] & 0x0F) << 4));
  }
  const HeardTraffic heard = JudgeHeardTraffic(Paced(garbled, 4800, 8), ByteTimeAt(4800));
  EXPECT_FALSE(heard.IsNmea());
  EXPECT_EQ(heard.sentences, 0);
  EXPECT_TRUE(heard.talkers.empty());

  // Sentences whose checksums fail are counted, and outnumbering the good
  // ones they are no NMEA either.
  const std::string damaged = "$GPRMC,081411.000,A,5541.1955,N,03737.2872,E,0.60,301.29,260514,,,A*00\r\n"
                              "$GPGGA,1*00\r\n$GNGSA,A,3,03,19,27,13,,,,,,,,,2.75,2.56,1.00*10\r\n";
  const HeardTraffic mostlyBad = JudgeHeardTraffic(Paced(damaged, 4800, 8), ByteTimeAt(4800));
  EXPECT_EQ(mostlyBad.checksumErrors, 2);
  EXPECT_EQ(mostlyBad.sentences, 1);
  EXPECT_FALSE(mostlyBad.IsNmea());
}

}  // namespace
