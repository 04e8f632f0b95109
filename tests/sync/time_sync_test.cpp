// CTimeSync on the simulated clock: fed the values a synchronisation read
// hands up, and, end to end, by real synchronisation reads.
#include "sync/time_sync.h"

#include "nmea/time_decode.h"
#include "platform/system_time_conversion.h"
#include "nmea/sentence.h"
#include "tests/platform/installed_clock.h"
#include "tests/platform/readings.h"
#include "tests/support/after_build.h"
#include "tests/sync/sync_over_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sentences of the year after the build, so that the serial link takes them.
const std::string kZda = FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},-05,00");
const std::string kRmc = FramedAfterBuild("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,2303{YY},003.1,W");
// Summer in central Europe: the local clock reads 12:00, on a date years
// before the sentences'.
const SYSTEMTIME kPcStart = Reading(2024, 7, 1, 10);

std::string WithWrongChecksum(std::string sentence) {
  sentence.back() = sentence.back() == '0' ? '1' : '0';
  return sentence;
}

TIME_ZONE_INFORMATION EuropeWithBiases(int bias, int daylightBias) {
  TIME_ZONE_INFORMATION zone = CentralEurope();
  zone.Bias = bias;
  zone.DaylightBias = daylightBias;
  return zone;
}

// True for a reading as the texts show it, "hh:mm:ss mmm", whose first
// characters are `start`.
bool IsReadingStarting(const std::string& text, const std::string& start) {
  if (text.size() != 12 || text.rfind(start, 0) != 0) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char expected = i == 2 || i == 5 ? ':' : i == 8 ? ' ' : '0';
    if (expected == '0' ? text[i] < '0' || text[i] > '9' : text[i] != expected) return false;
  }
  return true;
}

// "2007-07-04 20:15:30.500" as a moment.
ClockMoment MomentShown(const std::string& shown) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
  EXPECT_EQ(std::sscanf(shown.c_str(), "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second,
                        &milliseconds),
            7)
      << shown;
  return ToClockMoment(Reading(year, month, day, hour, minute, second, milliseconds));
}

// The clock setter adds the time since the found epoch began, measured
// while it runs, to the time decoded: `set` must lie within the ages seen
// around it.
struct Ages {
  std::chrono::milliseconds before{0};
  std::chrono::milliseconds after{0};
};
testing::AssertionResult IsDecodedPlusAge(const SYSTEMTIME& set, const std::string& decoded, const Ages& ages) {
  const ClockMoment at = ToClockMoment(set);
  const ClockMoment told = MomentShown(decoded);
  if (at >= told + ages.before && at <= told + ages.after) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Show(set) << " is not " << decoded << " plus " << ages.before.count()
                                     << " to " << ages.after.count() << " ms";
}

Ages AgesAround(const FoundBurst& found, const std::function<void()>& run) {
  using namespace std::chrono;
  const auto since = [&found] { return round<milliseconds>(steady_clock::now() - found.timing.secondBegan); };
  Ages ages;
  ages.before = since();
  run();
  ages.after = since();
  return ages;
}

// What a synchronisation read hands up for `sentence`, whose epoch began
// 300 ms ago at the start of its burst.
FoundBurst Found(const std::string& sentence) {
  FoundBurst found;
  found.sentence = sentence;
  found.checksumValid = IsChecksumValid(sentence) != 0;
  found.timing.basis = TimingBasis::BurstStart;
  found.timing.secondBegan = std::chrono::steady_clock::now() - std::chrono::milliseconds(300);
  found.burstsCompared = 3;
  return found;
}

class SynchronizeTest : public testing::Test {
 protected:
  int Synchronize(const std::string& sentence, int mode = ZDA_PLAIN) {
    const FoundBurst found = Found(sentence);
    int result = -1;
    ages = AgesAround(found, [&] { result = timeSync.Synchronize(found, mode, ignoreChecksumError, receiverDelay); });
    return result;
  }

  static TIME_ZONE_INFORMATION ZoneOf(CSimulatedClock& clock) {
    TIME_ZONE_INFORMATION zone;
    clock.GetTimeZoneInformation(&zone);
    return zone;
  }

  CTimeSync timeSync;
  bool ignoreChecksumError = false;
  int receiverDelay = 0;
  Ages ages;
};

struct SyncCase {
  const char* what;
  std::string sentence;
  int mode;
  int result;
  std::string set;  // the reading decoded ({YYYY} as AfterBuild), which the clock accepted with the age added
  TIME_ZONE_INFORMATION zone;
  SYSTEMTIME pcStart = kPcStart;
};

TEST_F(SynchronizeTest, DecodesSetsTheClockAndChangesTheZoneByMode) {
  const TIME_ZONE_INFORMATION untouched = CentralEurope();
  const std::string kSet = AfterBuild("{YYYY}-07-04 20:15:30.500");
  const SyncCase cases[] = {
      {"ZDA, plain", kZda, ZDA_PLAIN, SYNC_OK, kSet, EuropeWithBiases(-300, 0)},
      {"ZDA, minus an hour in daylight time", kZda, ZDA_MINUS_DST_HOUR, SYNC_OK, kSet, EuropeWithBiases(-300, -60)},
      {"ZDA, PC zone", kZda, ZDA_PC_ZONE, SYNC_OK, kSet, untouched},
      {"ZDA, any other mode acts as PC zone", kZda, 7, SYNC_OK, kSet, untouched},
      {"$ZQZDA", FramedAfterBuild("ZQZDA,201530.50,04,07,{YYYY},-05,00"), ZDA_MINUS_DST_HOUR, SYNC_OK, kSet,
       EuropeWithBiases(-300, -60)},
      {"$GNZDA", FramedAfterBuild("GNZDA,201530.50,04,07,{YYYY},-05,00"), ZDA_MINUS_DST_HOUR, SYNC_OK, kSet,
       EuropeWithBiases(-300, -60)},
      {"lower case", FramedAfterBuild("gpzda,201530.50,04,07,{YYYY},-05,00"), ZDA_MINUS_DST_HOUR, SYNC_OK, kSet,
       EuropeWithBiases(-300, -60)},
      {"zone 05,30", FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},05,30"), ZDA_PLAIN, SYNC_OK, kSet,
       EuropeWithBiases(330, 0)},
      {"zone -05,30: the minutes take the hours' sign", FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},-05,30"),
       ZDA_PLAIN, SYNC_OK, kSet, EuropeWithBiases(-330, 0)},
      {"zone -00,30", FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},-00,30"), ZDA_PLAIN, SYNC_OK, kSet,
       EuropeWithBiases(-30, 0)},
      {"empty zone fields", FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},,"), ZDA_MINUS_DST_HOUR, SYNC_OK, kSet,
       EuropeWithBiases(0, -60)},
      {"RMC takes its own date, years from the PC's", kRmc, ZDA_PLAIN, SYNC_OK, AfterBuild("{YYYY}-03-23 12:35:19.000"),
       untouched},
      {"$GNRMC", FramedAfterBuild("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,2303{YY},003.1,W"), ZDA_PLAIN,
       SYNC_OK, AfterBuild("{YYYY}-03-23 12:35:19.000"), untouched},
      {"RMC in lower case", FramedAfterBuild("gprmc,123519,a,4807.038,n,01131.000,e,022.4,084.4,2303{YY},003.1,w"),
       ZDA_PLAIN, SYNC_OK, AfterBuild("{YYYY}-03-23 12:35:19.000"), untouched},
      {"RMC with a fraction", FramedAfterBuild("GPRMC,123519.25,A,4807.038,N,01131.000,E,022.4,084.4,2303{YY},,"),
       ZDA_PLAIN, SYNC_OK, AfterBuild("{YYYY}-03-23 12:35:19.250"), untouched},
      {"RMC time with blanks", FramedAfterBuild("GPRMC,12 35 19,A,4807.038,N,01131.000,E,022.4,084.4,2303{YY},,"),
       ZDA_PLAIN, SYNC_OK, AfterBuild("{YYYY}-03-23 12:35:19.000"), untouched},
      {"RMC without a date takes the PC's", FramedAfterBuild("GPRMC,123519,A,4807.038,N,01131.000,E,,,,,"), ZDA_PLAIN,
       SYNC_OK, "2024-07-01 12:35:19.000", untouched},
      {"dateless RMC sent before midnight, read after it", FramedAfterBuild("GPRMC,235959,A,4807.038,N,01131.000,E,,,,,"),
       ZDA_PLAIN, SYNC_OK, "2024-02-29 23:59:59.000", untouched, Reading(2024, 3, 1, 0, 0, 5)},
      {"ZDA in the last millisecond of a year: the age carries into the next",
       FramedAfterBuild("GPZDA,235959.999,31,12,{YYYY},00,00"), ZDA_PC_ZONE, SYNC_OK,
       AfterBuild("{YYYY}-12-31 23:59:59.999"), untouched},
  };
  for (const SyncCase& c : cases) {
    CInstalledClock installed(c.pcStart, CentralEurope());
    EXPECT_EQ(Synchronize(c.sentence, c.mode), c.result) << c.what;
    const std::vector<SYSTEMTIME>& settings = installed.clock.AcceptedSettings();
    ASSERT_EQ(settings.size(), 1u) << c.what;
    {
      EXPECT_TRUE(IsDecodedPlusAge(settings.back(), c.set, ages)) << c.what;
    }
    EXPECT_EQ(Show(ZoneOf(installed.clock)), Show(c.zone)) << c.what;
  }
}

// The receiver starts its burst this long after the second its sentences
// name; a delay of a second or more is a wrong setting, not a receiver's.
TEST_F(SynchronizeTest, AddsTheReceiverDelayAndIgnoresAnAbsurdOne) {
  CInstalledClock installed(kPcStart, CentralEurope());
  const struct {
    int delay;
    int added;
  } cases[] = {{120, 120}, {-40, -40}, {999, 999}, {1000, 0}, {-5000, 0}};
  for (const auto& c : cases) {
    receiverDelay = c.delay;
    ASSERT_EQ(Synchronize(FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},00,00")), SYNC_OK) << c.delay;
    const ClockMoment set = ToClockMoment(installed.clock.AcceptedSettings().back());
    EXPECT_TRUE(IsDecodedPlusAge(ToSystemTime(set - std::chrono::milliseconds(c.added)),
                                 AfterBuild("{YYYY}-07-04 20:15:30.500"), ages))
        << "delay " << c.delay;
  }
}

TEST_F(SynchronizeTest, KeepsTheReadingsBeforeAndAfterTheChange) {
  CInstalledClock installed(kPcStart, CentralEurope());
  EXPECT_TRUE(timeSync.GetTimeBefore().empty());
  EXPECT_TRUE(timeSync.GetTimeAfter().empty());
  ASSERT_EQ(Synchronize(kZda, ZDA_PLAIN), SYNC_OK);
  // The old clock in the old zone: 10:00 UTC in central European summer.
  EXPECT_TRUE(IsReadingStarting(timeSync.GetTimeBefore(), "12:00:0"))
      << timeSync.GetTimeBefore();
  // The new clock in the new zone: 20:15:30.500 UTC at bias -300.
  EXPECT_TRUE(IsReadingStarting(timeSync.GetTimeAfter(), "01:15:3"))
      << timeSync.GetTimeAfter();
}

TEST_F(SynchronizeTest, AWrongChecksumChangesNothingUnlessTheSettingsIgnoreIt) {
  CInstalledClock installed(kPcStart, CentralEurope());
  ASSERT_EQ(Synchronize(kRmc), SYNC_OK);
  const std::string before = timeSync.GetTimeBefore();
  const std::string after = timeSync.GetTimeAfter();
  const std::string wrongChecksum = WithWrongChecksum(FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},05,30"));

  EXPECT_EQ(Synchronize(wrongChecksum, ZDA_PLAIN), SYNC_CHECKSUM_ERROR);
  EXPECT_EQ(installed.clock.AcceptedSettings().size(), 1u);
  EXPECT_EQ(Show(ZoneOf(installed.clock)), Show(CentralEurope()));
  EXPECT_EQ(timeSync.GetTimeBefore(), before);
  EXPECT_EQ(timeSync.GetTimeAfter(), after);

  ignoreChecksumError = true;
  EXPECT_EQ(Synchronize(wrongChecksum, ZDA_PLAIN), SYNC_OK_CHECKSUM_IGNORED);
  ASSERT_EQ(installed.clock.AcceptedSettings().size(), 2u);
  EXPECT_TRUE(IsDecodedPlusAge(installed.clock.AcceptedSettings().back(), AfterBuild("{YYYY}-07-04 20:15:30.500"),
                               ages));
  EXPECT_EQ(Show(ZoneOf(installed.clock)), Show(EuropeWithBiases(330, 0)));
  EXPECT_TRUE(IsReadingStarting(timeSync.GetTimeAfter(), "14:45:3"))
      << "20:15:30 UTC at bias 330: " << timeSync.GetTimeAfter();
}

TEST_F(SynchronizeTest, ARefusedSettingIsReportedWithReadingsOfTheUnchangedClock) {
  CInstalledClock installed(kPcStart, CentralEurope());
  installed.clock.RefuseSetTime(true);
  EXPECT_EQ(Synchronize(kRmc), SYNC_SET_TIME_ERROR);
  EXPECT_TRUE(IsReadingStarting(timeSync.GetTimeBefore(), "12:00:0"));
  EXPECT_TRUE(IsReadingStarting(timeSync.GetTimeAfter(), "12:00:0"));

  ignoreChecksumError = true;
  EXPECT_EQ(Synchronize(WithWrongChecksum(kRmc)), SYNC_SET_TIME_ERROR)
      << "also with an ignored checksum";
  EXPECT_TRUE(installed.clock.AcceptedSettings().empty());

  // The zone changes only with the clock.
  for (const int mode : {ZDA_PLAIN, ZDA_MINUS_DST_HOUR}) {
    EXPECT_EQ(Synchronize(FramedAfterBuild("GPZDA,201530.50,04,07,{YYYY},05,30"), mode), SYNC_SET_TIME_ERROR);
    EXPECT_EQ(Show(ZoneOf(installed.clock)), Show(CentralEurope())) << mode;
  }
}

TEST_F(SynchronizeTest, AnotherKindSetsTheClockToItsOwnReading) {
  CInstalledClock installed(kPcStart, CentralEurope());
  EXPECT_EQ(Synchronize("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"), SYNC_OK);
  ASSERT_EQ(installed.clock.AcceptedSettings().size(), 1u);
  EXPECT_EQ(Show(installed.clock.AcceptedSettings()[0]).substr(0, 16), "2024-07-01 10:00");
  EXPECT_EQ(Show(ZoneOf(installed.clock)), Show(CentralEurope()));
  EXPECT_FALSE(timeSync.GetTimeBefore().empty());
}

// How far the found burst's dating may be trusted is said with the
// setting, in the status's lateness and the note beside it.
TEST_F(SynchronizeTest, SaysHowLateTheClockMayBeAndWhy) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    TimingBasis basis;
    milliseconds mayBeLateBy;
    milliseconds relayHeldBack;
    bool disagree;
    std::optional<milliseconds> said;
    std::string note;
  };
  const Case cases[] = {
      {"dated from its burst's start", TimingBasis::BurstStart, milliseconds(0), milliseconds(0), false, std::nullopt,
       ""},
      {"timed from its own end", TimingBasis::SentenceEnd, milliseconds(540), milliseconds(0), false,
       milliseconds(540), std::string(kTimedFromSentenceEndNote) + "540 ms."},
      {"bytes that name no time just before its burst", TimingBasis::BurstStart, milliseconds(80), milliseconds(0),
       false, milliseconds(80), std::string(kDoubtfulBurstStartNote) + "80 ms."},
      {"through a relay whose port holds bytes back", TimingBasis::BurstStart, milliseconds(0), milliseconds(16), false,
       milliseconds(16), std::string(kRelayHeldBackNote) + "16 ms."},
      {"time sentences that disagree", TimingBasis::BurstStart, milliseconds(0), milliseconds(0), true, std::nullopt,
       kTimeSentencesDisagreeNote},
  };
  for (const Case& c : cases) {
    CInstalledClock installed(kPcStart, CentralEurope());
    FoundBurst found = Found(kRmc);
    found.timing.basis = c.basis;
    found.timing.mayBeLateBy = c.mayBeLateBy;
    found.timing.relayHeldBackUpTo = c.relayHeldBack;
    found.timing.timeSentencesDisagree = c.disagree;
    EXPECT_EQ(timeSync.Synchronize(found, ZDA_PLAIN, false, 0), SYNC_OK) << c.what;
    EXPECT_EQ(timeSync.GetMayBeLateBy(), c.said) << c.what;
    EXPECT_EQ(timeSync.GetTimingNote(), c.note) << c.what;
  }
}

TEST(SynchronizeAfterAColdStart, PassesOverTheNoFixPhaseAndSetsTheFirstTrueTime) {
  // Two seconds of void RMC and default-date ZDA, then the fix: the run reads
  // on past them and sets the time of a sentence with a fix.
  using namespace std::chrono;
  nmeasim::SimOptions options;
  options.kinds = {nmeasim::SentenceKind::GGA, nmeasim::SentenceKind::RMC, nmeasim::SentenceKind::ZDA};
  options.baud = 115200;
  options.noFixSeconds = 2;
  const sys_seconds fix = sys_days{year{YearAfterBuild()} / March / 1} + 8h + 2s;
  options.startUtc = fix - 2s;
  for (const std::string kind : {"$GPRMC", "$GPZDA"}) {
    SCOPED_TRACE(kind);
    CInstalledClock installed(kPcStart, CentralEurope());
    CSyncOverLine line(options, "baud=115200 parity=N data=8 stop=1");
    CTimeSync timeSync;
    ASSERT_EQ(line.SynchronizeWithTraffic(timeSync, kind, ZDA_PC_ZONE), SYNC_OK);
    // One of the first three bursts with a fix, the median of them.
    const std::string found = line.FoundSentence();
    const std::string second = found.substr(found.find(',') + 5, 2);
    EXPECT_TRUE(found.starts_with(kind + ",0800") && second >= "02" && second <= "04") << found;
    ASSERT_EQ(installed.clock.AcceptedSettings().size(), 1u);
    EXPECT_TRUE(IsDecodedPlusAge(installed.clock.AcceptedSettings()[0],
                                 AfterBuild("{YYYY}-03-01 08:00:" + second + ".000"),
                                 {line.AgeBefore(), line.AgeAfter()}));
  }
}

// The moments the receiver handed each piece's last byte to the line, as its
// observer reports them from the writer thread.
class CWireLog {
 public:
  void Add(const std::string& piece, std::chrono::system_clock::time_point lastByte) {
    const std::lock_guard lock(m_mutex);
    m_pieces.emplace_back(piece, lastByte);
  }

  std::optional<std::chrono::system_clock::time_point> LastByteOf(const std::string& piece) {
    const std::lock_guard lock(m_mutex);
    for (const auto& [written, lastByte] : m_pieces) {
      if (written == piece) return lastByte;
    }
    return std::nullopt;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<std::string, std::chrono::system_clock::time_point>> m_pieces;
};

TEST(SynchronizeAfterAStaleChunk, SetsTheSentencesTimePlusTheTimeSinceItsBurstBegan) {
  // A receiver that sends RMC alone, about 70 bytes a second at the start of
  // each second: a chunk takes over three seconds to fill, and the sentence
  // found is seconds old.
  using namespace std::chrono;
  CWireLog wire;
  nmeasim::SimOptions options;
  options.kinds = {nmeasim::SentenceKind::RMC};
  options.baud = 4800;
  options.startUtc = sys_days{year{YearAfterBuild()} / July / 1} + 12h;
  options.observer = [&wire](const std::string& piece, system_clock::time_point lastByte) {
    wire.Add(piece, lastByte);
  };
  CInstalledClock installed(kPcStart, CentralEurope());
  CSyncOverLine line(options, "baud=4800 parity=N data=8 stop=1");
  CTimeSync timeSync;
  ASSERT_EQ(line.SynchronizeWithTraffic(timeSync, "$GPRMC", ZDA_PLAIN), SYNC_OK);
  const auto now = system_clock::now();
  SYSTEMTIME clockNow;
  installed.clock.GetSystemTime(&clockNow);
  EXPECT_EQ(timeSync.GetTimingNote(), "");

  SYSTEMTIME told = Reading(YearAfterBuild(), 7, 1);
  DecodeRmc(line.FoundSentence(), told);
  const auto written = wire.LastByteOf(line.FoundSentence() + "\r\n");
  ASSERT_TRUE(written) << line.FoundSentence();
  // The simulator starts each burst at a second of this machine's clock.
  const auto burstStart = floor<seconds>(*written);
  const auto sinceBurst = duration_cast<milliseconds>(now - burstStart);
  // Of the bursts compared, the median is taken; the reads end in a burst
  // after it.
  ASSERT_GT(sinceBurst, 1s) << "the chunk filled long after the sentence";
  // The clock should now read the sentence's time plus the time since its
  // burst began; timed from the sentence's end it would be 146 ms behind,
  // and left at the sentence's time, seconds behind.
  const milliseconds error = ToClockMoment(clockNow) - (ToClockMoment(told) + sinceBurst);
  EXPECT_LT(abs(error), 50ms) << "the clock is off by " << error.count() << " ms, the burst began "
                              << sinceBurst.count() << " ms ago";
}

}  // namespace
