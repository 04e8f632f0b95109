// The burst rule on arrival patterns built by hand: bytes paced at 4800 baud
// as a receiver sends them, handed over singly or in groups as ports do.
#include "nmea/burst_timing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

const nanoseconds kByteTime = ByteTime(*ParseLineParams("baud=4800 parity=N data=8 stop=1"));
const SteadyTime kListening = SteadyTime{} + hours(1);

std::string Framed(const std::string& body) {
  unsigned char sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return "$" + body + "*" + digits + "\r\n";
}

// The sentences of `framed` written in lower case, with their checksums.
std::string LowerCase(const std::string& framed) {
  std::string lowered;
  for (std::size_t at = 0; at < framed.size();) {
    const std::size_t star = framed.find('*', at);
    std::string body = framed.substr(at + 1, star - at - 1);
    for (char& c : body) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lowered += Framed(body);
    at = framed.find('$', star);
    if (at == std::string::npos) break;
  }
  return lowered;
}

std::string Rmc(const char* second) { return Framed(std::string("GPRMC,") + second + ".00,A,5232.1,N,01324.4,E,0.0,0.0,140707,,,A"); }
std::string Zda(const char* second) { return Framed(std::string("GPZDA,") + second + ".00,14,07,2007,00,00"); }
const std::string kGga = Framed("GPGGA,123456.00,5232.1,N,01324.4,E,1,08,0.9,45.3,M,46.9,M,,");
const std::string kGsa = Framed("GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,0.9,1.5");
const std::string kGsv = Framed("GPGSV,3,1,12,04,62,283,44,05,37,058,41,09,24,134,38,12,71,201,46");

// Bytes a receiver starts sending at `startMs` after listening began: byte i
// comes out of its UART (i + 1) byte times later, and the port hands them
// over `group` at a time, each group when its last byte has come, plus
// `lateMs` for a reader that is always a little late. A reader asleep from
// `sleepFromMs` after the start for `sleepMs` gets everything that came
// meanwhile in one piece when it wakes.
struct Sending {
  std::string bytes;
  double startMs;
  std::size_t group = 1;
  double lateMs = 0;
  double sleepFromMs = 0;
  double sleepMs = 0;
  // The groups come 50 us apart from startMs on: a line faster than its
  // settings, such as a receiver on USB sending packets.
  bool faster = false;
};

nanoseconds Ms(double ms) { return duration_cast<nanoseconds>(duration<double, std::milli>(ms)); }

ReceivedStream Received(const std::vector<Sending>& sendings) {
  ReceivedStream stream;
  stream.listeningSince = kListening;
  for (const Sending& sending : sendings) {
    const SteadyTime start = kListening + Ms(sending.startMs);
    const SteadyTime sleepFrom = start + Ms(sending.sleepFromMs);
    const SteadyTime wake = sleepFrom + Ms(sending.sleepMs);
    for (std::size_t done = 0, groups = 0; done < sending.bytes.size(); ++groups) {
      const std::size_t count = std::min(sending.group, sending.bytes.size() - done);
      done += count;
      stream.bytes += sending.bytes.substr(done - count, count);
      SteadyTime at = sending.faster ? start + microseconds(50) * static_cast<long long>(groups)
                                     : start + kByteTime * static_cast<long long>(done) + Ms(sending.lateMs);
      if (at >= sleepFrom && at < wake) {
        if (done < sending.bytes.size() && start + kByteTime * static_cast<long long>(done + 1) < wake) continue;
        at = wake;
      }
      stream.pieces.push_back({stream.bytes.size(), at});
    }
  }
  return stream;
}

double MsAfterListening(SteadyTime at) { return duration<double, std::milli>(at - kListening).count(); }

struct PatternCase {
  const char* what;
  std::vector<Sending> sendings;
  std::string chosen;  // the last occurrence of this text starts the sentence timed
  TimingBasis basis;
  double secondBeganMs;  // after listening began
  bool disagree;
};

double ByteMs(double bytes) { return bytes * duration<double, std::milli>(kByteTime).count(); }

TEST(TimeSentence, ArrivalPatterns) {
  const std::string rmc = Rmc("123456");
  const std::string burst = kGga + kGsa + kGsv + rmc;
  const std::string previousTail = kGsv + Rmc("123455");
  const double crAt = 1000 + ByteMs(static_cast<double>(burst.size() - 1));
  const PatternCase cases[] = {
      {"a clean silence before the burst", {{previousTail, 0}, {burst, 1000}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1000, false},
      {"grouped by a 16-byte FIFO", {{previousTail, 0, 16}, {burst, 1000, 16}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1000, false},
      {"grouped and handed over 3 ms late", {{previousTail, 0, 16, 3}, {burst, 1000, 16, 3}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1003, false},
      {"listening began in the silence", {{burst, 300}}, "$GPRMC", TimingBasis::BurstStart, 300, false},
      {"listening began inside the burst: no silence seen", {{burst, -5}}, "$GPRMC", TimingBasis::SentenceEnd,
       -5 + ByteMs(static_cast<double>(burst.size() - 1)), false},
      {"bursts back to back, no silence between",
       {{previousTail, 1000 - ByteMs(static_cast<double>(previousTail.size()) + 2)}, {burst, 1000}},
       "$GPRMC,123456", TimingBasis::SentenceEnd, crAt, false},
      {"a 100 ms pause inside a sentence",
       {{previousTail, 0}, {"$", 1000}, {burst.substr(1), 1100 + ByteMs(1)}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1000, false},
      {"a pause after the burst's ZDA of the same second",
       {{previousTail, 0}, {Zda("123456"), 1000}, {burst, 1300}}, "$GPRMC,123456", TimingBasis::BurstStart, 1000,
       false},
      {"a pause before which the second was not named: the later start",
       {{previousTail, 0}, {kGsa, 1000}, {burst, 1300}}, "$GPRMC,123456", TimingBasis::BurstStart, 1300, false},
      {"a line faster than its settings hands the burst over in packets",
       {{previousTail, 0, 64, 0, 0, 0, true}, {burst, 1000, 64, 0, 0, 0, true}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1000 - ByteMs(1), false},
      // Seen under Wine on a busy machine: nothing for 900 ms after the port
      // opened, then the whole burst in three reads within half a millisecond.
      // On a line at its pace that is a late hand-over, which the pieces alone
      // cannot tell from a fast line: the arrival dates it, and only the next
      // bursts can show it was late.
      {"a held burst handed over late, all at once, as the first thing heard",
       {{burst, 920, 100, 0, 0, 0, true}}, "$GPRMC,123456", TimingBasis::BurstStart, 920 - ByteMs(1), false},
      {"the next burst at the line's pace after it",
       {{burst, 920, 100, 0, 0, 0, true}, {Rmc("123457"), 1037}}, "$GPRMC,123457", TimingBasis::BurstStart, 1037,
       false},
      {"the first read wakes 85 ms late, the next ones on time",
       {{previousTail, 0}, {burst, 1000, 1, 0, 0, 85}}, "$GPRMC,123456", TimingBasis::BurstStart, 1000, false},
      {"a read in the middle of the burst wakes 300 ms late",
       {{previousTail, 0}, {burst, 1000, 16, 0, 100, 300}}, "$GPRMC,123456", TimingBasis::BurstStart, 1000,
       false},
      {"a short burst after 20 ms of listening: no silence seen", {{Rmc("123456"), 20}}, "$GPRMC",
       TimingBasis::SentenceEnd, 20 + ByteMs(static_cast<double>(Rmc("123456").size() - 1)), false},
      {"the next short burst after it", {{Rmc("123456"), 20}, {Rmc("123457"), 1020}}, "$GPRMC,123457",
       TimingBasis::BurstStart, 1020, false},
      {"lower-case sentences with a pause inside the burst",
       {{previousTail, 0}, {LowerCase(Zda("123456")), 1000}, {LowerCase(burst), 1300}}, "$gprmc,123456",
       TimingBasis::BurstStart, 1000, false},
      {"the burst's ZDA names another second",
       {{previousTail, 0}, {Zda("123458") + burst, 1000}}, "$GPRMC,123456", TimingBasis::BurstStart, 1000, true},
      {"the previous burst's second is no disagreement",
       {{Rmc("123455"), 0}, {burst + Zda("123456"), 1000}, {Zda("123457"), 2000}}, "$GPRMC,123456",
       TimingBasis::BurstStart, 1000, false},
  };
  for (const PatternCase& c : cases) {
    const ReceivedStream stream = Received(c.sendings);
    const std::size_t start = stream.bytes.rfind(c.chosen);
    ASSERT_NE(start, std::string::npos) << c.what;
    const SentenceTiming timing = TimeSentence(stream, start, stream.bytes.find('\r', start), kByteTime);
    EXPECT_EQ(timing.basis, c.basis) << c.what;
    EXPECT_NEAR(MsAfterListening(timing.secondBegan), c.secondBeganMs, 0.01) << c.what;
    EXPECT_EQ(timing.timeSentencesDisagree, c.disagree) << c.what;
  }
}

TEST(LatestBurstStart, IsTheLastRunsStartWhereASilenceCameBeforeIt) {
  const std::string burst = kGga + kGsa + kGsv + Rmc("123456");
  const struct {
    const char* what;
    std::vector<Sending> sendings;
    std::optional<double> startMs;
  } cases[] = {
      {"heard from inside a burst only", {{burst, -5}}, std::nullopt},
      {"a burst after the silence that followed it", {{burst, -5}, {kGga, 2000, 16}}, 2000},
      {"nothing heard yet", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<SteadyTime> start = LatestBurstStart(Received(c.sendings), kByteTime);
    ASSERT_EQ(start.has_value(), c.startMs.has_value()) << c.what;
    if (start) {
      EXPECT_NEAR(MsAfterListening(*start), *c.startMs, 0.01) << c.what;
    }
  }
}

TEST(ByteTime, CountsStartDataParityAndStopBits) {
  const struct {
    const char* line;
    long long nanoseconds;
  } cases[] = {
      {"baud=4800 parity=N data=8 stop=1", 2'083'333},
      {"baud=9600 parity=E data=7 stop=2", 1'145'833},
      {"baud=38400 parity=N data=8 stop=1.5", 273'437},
      {"parity=N", 2'083'333},
  };
  for (const auto& c : cases) EXPECT_EQ(ByteTime(*ParseLineParams(c.line)).count(), c.nanoseconds) << c.line;
}

}  // namespace
