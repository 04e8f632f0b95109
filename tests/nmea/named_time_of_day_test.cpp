// The one rule for the second a sentence names, on real sentences, and the
// decoders and the validity judge agreeing with it.
#include "nmea/named_time_of_day.h"

#include "nmea/time_decode.h"
#include "nmea/time_validity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;

// Older than the samples, so that only the fields decide.
constexpr sys_days kFloor{2000y / January / 1};

struct NamedCase {
  const char* sentence;
  std::optional<NamedTime> named;
};

TEST(NamedTimeOfDay, ReadsTheTimeFieldOfTheSentencesThatNameOne) {
  const NamedCase cases[] = {
      // u-blox 8, GPS only
      {"$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57", NamedTime{8, 35, 59, 0}},
      {"$GPZDA,082710.00,16,09,2002,00,00*64", NamedTime{8, 27, 10, 0}},
      // a multi-constellation receiver
      {"$GNRMC,135806.000,A,4723.00484,N,00045.88150,E,0.5,120.9,210327,,,A,C*13", NamedTime{13, 58, 6, 0}},
      {"$GNZDA,201530.50,04,07,2027,-05,00*54", NamedTime{20, 15, 30, 500}},
      {"$ZQZDA,201530.05,04,07,2027,-05,00*56", NamedTime{20, 15, 30, 50}},
      {"$gprmc,123519.1239,a,4807.038,n,01131.000,e,022.4,084.4,230327,003.1,w*65", NamedTime{12, 35, 19, 123}},
      {"$gpzda,201530,04,07,2027,,*69", NamedTime{20, 15, 30, 0}},
      {"$GPRMC,12 35 19.5,A,,,,,,,230327,,*37", NamedTime{12, 35, 19, 500}},
      {"$GPRMC,12\t3519,A,,,,,,,230327,,*25", NamedTime{12, 35, 19, 0}},
      {"$GPZDA, 201530.50 ,04,07,2027,,*62", NamedTime{20, 15, 30, 500}},
      {"$GPZDA,240000,04,07,2027,,*4A", NamedTime{24, 0, 0, 0}},
      {"$GPRMC,235960,A,,,,,,,,,*2D", NamedTime{23, 59, 60, 0}},

      {"$GPZDA,20 1530,04,07,2027,,*69", std::nullopt},
      {"$GPRMC,1235,A,,,,,,,230327,,*24", std::nullopt},
      {"$GPRMC,12x519,A,,,,,,,230327,,*67", std::nullopt},
      {"$GPRMC,123519.,A,,,,,,,230327,,*02", NamedTime{12, 35, 19, 0}},
      {"$GPRMC,123519.5x,A,,,,,,,230327,,*4F", std::nullopt},
      {"$GPRMC,,V,,,,,,,,,,N*53", std::nullopt},
      // any talker's, and the fix sentences that name the epoch too
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", NamedTime{12, 35, 19, 0}},
      {"$GLRMC,123519,A,,,,,,,230327,,*30", NamedTime{12, 35, 19, 0}},
      {"$INRMC,194103,A,4426.1134,N,07140.5558,W,5.3,77.0,160906,15.8,W*66", NamedTime{19, 41, 3, 0}},
      {"$GNGNS,112257.20,3844.2461,N,00909.0150,W,AAN,10,1.0,125.0,47.2,,*7C", NamedTime{11, 22, 57, 200}},
      {"$GPGLL,4916.45,N,12311.12,W,225444.50,A,A*73", NamedTime{22, 54, 44, 500}},
      {"$GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,0.9,1.5*3A", std::nullopt},
      {"$GPGLL,4916.45,N,12311.12,W", std::nullopt},
      {"$GPZDA", std::nullopt},
      {"$GPRMC,123519", std::nullopt},
  };
  for (const NamedCase& c : cases) {
    const std::optional<NamedTime> named = NamedTimeOfDay(c.sentence);
    ASSERT_EQ(named.has_value(), c.named.has_value()) << c.sentence;
    if (!named) continue;
    EXPECT_EQ(*named, *c.named) << c.sentence;

    // What the decoder sets is the time named, and a time that the judge
    // refuses is one of a field beyond its range.
    SYSTEMTIME decoded{};
    int zoneHours = 0;
    int zoneMinutes = 0;
    const std::string type = std::string(c.sentence).substr(3, 3);
    if (type == "ZDA" || type == "zda") {
      DecodeZda(c.sentence, decoded, zoneHours, zoneMinutes);
    } else if (type == "RMC" || type == "rmc") {
      DecodeRmc(c.sentence, decoded);
    } else {
      continue;
    }
    EXPECT_EQ((NamedTime{decoded.wHour, decoded.wMinute, decoded.wSecond, decoded.wMilliseconds}), *named)
        << c.sentence;
    const bool inRange = named->hour < 24 && named->minute < 60 && named->second < 60;
    EXPECT_EQ(JudgeTimeSentence(c.sentence, kFloor) == TimeSentenceFault::kNone, inRange) << c.sentence;
  }
}

}  // namespace
