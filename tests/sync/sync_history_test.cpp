// The history of synchronisations on real files in a folder of the test's
// own, and the drift estimated from a history.
#include "sync/sync_history.h"

#include "sync/drift_estimate.h"
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Moment = std::chrono::sys_time<std::chrono::milliseconds>;

// The macro has to expand to a string literal, since it is joined to the next one at compile time.
// The path steps out of that directory into history beside it.
const std::string kRecorded = MERIDANE_CAPTURES_DIR "/../history/drift-11.6ppm.tsv";

// A UTC moment in December 2026: At(28, 13, 2) is 2026-12-28T13:02:00Z. The day is not checked
// against the month's length.
Moment At(int day, int hour, int minute) {
  return std::chrono::sys_days{std::chrono::December / day / 2026} + std::chrono::hours(hour) +
         std::chrono::minutes(minute);
}

// A record of a setting that succeeded. The step is what the setting added to the clock, so a
// clock that ran fast gets a negative one.
SyncRecord Set(Moment at, long long stepMs) { return {at, "COM1", "$GPRMC", kHistoryOk, stepMs, std::nullopt}; }

// Reads in binary, so comparisons see the exact bytes; a file that cannot be opened gives an empty
// string.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so each starts with an empty directory. Only
// m_dir exists at first: the folders below it are left for the first append to make. m_path is
// built from m_dir and must stay declared after it.
class SyncHistoryTest : public ::testing::Test {
 protected:
  std::filesystem::path m_dir = MakeTempDirectory("meridane-history");
  std::string m_path = (m_dir / "state" / "meridane" / "history.tsv").string();
  ~SyncHistoryTest() override { std::filesystem::remove_all(m_dir); }
};

TEST_F(SyncHistoryTest, EachRecordIsOneLineReadBackAsItWasWritten) {
  const std::vector<SyncRecord> written = {
      {At(28, 13, 2) + 412ms, "/dev/ttyUSB0", "$GPRMC", kHistoryOk, 153, std::nullopt},
      {At(28, 13, 12), "gpsd://host\tname", "$GPZDA", kHistoryFailed, std::nullopt, std::nullopt},
      {At(28, 13, 22), "COM1", "$GPRMC", kHistoryChecksumIgnored, -4, 540},
  };
  for (const SyncRecord& record : written) ASSERT_EQ(AppendSyncRecord(record, m_path), std::nullopt);
  // A tab separates fields, so the one inside the second port's name is written as a blank and is
  // read back as one. An absent number leaves its field empty but keeps its tab: each line has six
  // fields, five tabs and an LF.
  EXPECT_EQ(Contents(m_path),
            "2026-12-28T13:02:00.412Z\t/dev/ttyUSB0\t$GPRMC\tok\t153\t\n"
            "2026-12-28T13:12:00.000Z\tgpsd://host name\t$GPZDA\tfailed\t\t\n"
            "2026-12-28T13:22:00.000Z\tCOM1\t$GPRMC\tok-checksum-ignored\t-4\t540\n");
  const std::vector<SyncRecord> read = ReadSyncHistory(m_path);
  ASSERT_EQ(read.size(), 3U);
  EXPECT_EQ(read[0].at, written[0].at);
  EXPECT_EQ(read[1].port, "gpsd://host name");
  EXPECT_EQ(read[1].stepMs, std::nullopt);
  EXPECT_EQ(read[2].mayBeLateMs, 540);
  EXPECT_TRUE(read[2].SetTheClock());
  EXPECT_FALSE(read[1].SetTheClock());

  // Only the user may write the file and its folder.
  struct stat file {};
  ASSERT_EQ(stat(m_path.c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0022, 0U);
  struct stat folder {};
  ASSERT_EQ(stat(std::filesystem::path(m_path).parent_path().c_str(), &folder), 0);
  // Stricter than the mask for the file: group and others may not even list or enter the folder.
  EXPECT_EQ(folder.st_mode & 0077, 0U);
}

// What a crash in the middle of a write leaves: a last line without its end.
TEST_F(SyncHistoryTest, ALineCutShortOrUnreadableIsPassedOverAndTheNextStartsOnALineOfItsOwn) {
  // This test writes the file itself before any append, so it has to make the folders too.
  std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
  // Each line fails in its own way: the first lacks the tab before its sixth field, the second has
  // no fields, the third names month 13, and the last stops in the middle without an LF.
  std::ofstream(m_path, std::ios::binary) << "2026-12-28T13:02:07.412Z\tCOM1\t$GPRMC\tok\t15\n"
                                          << "not a record\n"
                                          << "2026-13-28T13:02:07.412Z\tCOM1\t$GPRMC\tok\t15\t\n"
                                          << "2026-12-28T13:12:00.000Z\tCOM1\t$GPRMC\tok\t1";
  EXPECT_TRUE(ReadSyncHistory(m_path).empty()) << "no whole line can be read";
  // The append has to end the cut line first. Joined to it, the new record would be unreadable as
  // well, and the read below would find none.
  ASSERT_EQ(AppendSyncRecord(Set(At(28, 13, 22), 7), m_path), std::nullopt);
  const std::vector<SyncRecord> read = ReadSyncHistory(m_path);
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0].stepMs, 7);
  EXPECT_TRUE(ReadSyncHistory((m_dir / "none.tsv").string()).empty());
}

TEST_F(SyncHistoryTest, PastItsBoundTheHistoryKeepsItsNewerHalfFromALinesStart) {
  for (int i = 0; i < 10; ++i) ASSERT_EQ(AppendSyncRecord(Set(At(1, 0, i), i), m_path), std::nullopt);
  // Steps 0 to 9 have one digit each, so the ten lines are equally long and the division is exact.
  // The filler lines below, with step 1, have the same length.
  const std::size_t lineSize = Contents(m_path).size() / 10;
  {
    std::ofstream file(m_path, std::ios::binary | std::ios::app);
    // Writes past the append function, which would trim the file on the way. The loop ends with
    // the file over the bound by at most one line, and the block closes the stream so that the
    // bytes are on file before the next append.
    for (std::size_t size = 10 * lineSize; size <= kMaxHistoryBytes; size += lineSize) {
      file << FormatSyncRecord(Set(At(2, 0, 0), 1)) << "\n";
    }
  }
  ASSERT_EQ(AppendSyncRecord(Set(At(3, 0, 0), 99), m_path), std::nullopt);
  const auto size = std::filesystem::file_size(m_path);
  // The cut falls on a line's start and not exactly at half the bound, hence a tolerance of one
  // line either way.
  EXPECT_LE(size, kMaxHistoryBytes / 2 + lineSize);
  EXPECT_GE(size, kMaxHistoryBytes / 2 - lineSize);
  const std::vector<SyncRecord> read = ReadSyncHistory(m_path);
  const std::string kept = Contents(m_path);
  // A line cut at the front would still have its LF but would not be read as a record, so the two
  // counts would differ.
  EXPECT_EQ(read.size(), static_cast<std::size_t>(std::ranges::count(kept, '\n'))) << "every line whole";
  EXPECT_EQ(read.back().stepMs, 99);
  EXPECT_EQ(read.front().at, At(2, 0, 0)) << "the oldest went";
}

// No file is a history of none; one that is there and cannot be read is a
// failure with its reason. Root passes every permission: those cases are
// an ordinary user's (the suite runs as one in CI).
TEST_F(SyncHistoryTest, AHistoryThatCannotBeReadIsToldFromNone) {
  EXPECT_EQ(HistoryReadFailure(m_path), std::nullopt) << "no file yet";
  ASSERT_EQ(AppendSyncRecord(Set(At(28, 13, 2), 153), m_path), std::nullopt);
  EXPECT_EQ(HistoryReadFailure(m_path), std::nullopt);

  const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
  if (geteuid() != 0) {
    chmod(m_path.c_str(), 0);
    EXPECT_EQ(HistoryReadFailure(m_path), m_path + ": Permission denied");
    chmod(folder.c_str(), 0);
    EXPECT_EQ(HistoryReadFailure(m_path), m_path + ": Permission denied") << "a folder on the way is closed";
    // Without this the removal below, and the fixture's own at the end, could not reach into the
    // folder.
    chmod(folder.c_str(), 0700);
  }
  std::filesystem::remove(m_path);
  // A directory in the file's place fails whatever the permissions, so this case holds for root
  // too.
  std::filesystem::create_directory(m_path);
  EXPECT_EQ(HistoryReadFailure(m_path), m_path + ": Is a directory");
}

TEST(SyncHistoryPath, IsTheServicesStateFolderOrTheUsersOwn) {
  // The variables belong to the whole process, and the test program's main has pointed them at its
  // private home. They are put back at the end, which is reached because the checks between are
  // EXPECT and do not leave the test.
  const auto oldService = EnvironmentValue("STATE_DIRECTORY");
  const auto oldState = EnvironmentValue("XDG_STATE_HOME");
  const auto oldHome = EnvironmentValue("HOME");
  RestoreEnvironment("HOME", "/home/u");
  RestoreEnvironment("STATE_DIRECTORY", "/var/lib/meridane");
  RestoreEnvironment("XDG_STATE_HOME", "/tmp/state");
  // With both variables set, the service's folder wins, and it gets no meridane folder of its own
  // below it.
  EXPECT_EQ(SyncHistoryPath(), "/var/lib/meridane/history.tsv");
  RestoreEnvironment("STATE_DIRECTORY", std::nullopt);
  EXPECT_EQ(SyncHistoryPath(), "/tmp/state/meridane/history.tsv");
  RestoreEnvironment("XDG_STATE_HOME", "relative");
  EXPECT_EQ(SyncHistoryPath(), "/home/u/.local/state/meridane/history.tsv") << "a relative path does not count";
  RestoreEnvironment("STATE_DIRECTORY", oldService);
  RestoreEnvironment("XDG_STATE_HOME", oldState);
  RestoreEnvironment("HOME", oldHome);
}

// Three days of a clock that gains 11.6 ppm, set every 10 min, with
// failures, a refused setting, and the clock set an hour ahead by hand on
// the third day.
TEST(DriftEstimate, ARecordedHistoryGivesTheClocksRateFromTheStepsSinceTheLastHandSetting) {
  const std::vector<SyncRecord> history = ReadSyncHistory(kRecorded);
  // Three days at six settings an hour are 432 intervals, so 433 lines.
  ASSERT_EQ(history.size(), 433U);
  const Moment end = history.back().at + 1min;
  const std::optional<DriftEstimate> drift = EstimateDrift(history, 10min, end);
  ASSERT_TRUE(drift);
  EXPECT_NEAR(drift->ppm, 11.6, 0.5);
  // 11.6 millionths of a day's 86,400 s is about 1.0 s.
  EXPECT_NEAR(drift->secondsPerDay, 1.0, 0.05);
  EXPECT_EQ(drift->synchronisations, 133) << "the steps after the hand setting";
  // 133 settings 10 min apart enclose 132 intervals, which is 22 h.
  EXPECT_NEAR(static_cast<double>(drift->span.count()) / 3600, 22, 0.1);

  // Before the hand setting: the two days before it, from the step after
  // boot on.
  const Moment beforeHand = history[299].at + 1min;
  // The whole history is passed again; the moment given as the present is what leaves out the
  // later lines, the hand setting among them.
  const std::optional<DriftEstimate> earlier = EstimateDrift(history, 10min, beforeHand);
  ASSERT_TRUE(earlier);
  EXPECT_NEAR(earlier->ppm, 11.6, 0.5);
  EXPECT_EQ(earlier->synchronisations, 296) << "300 lines, less three failures and the refused setting";
}

TEST(DriftEstimate, NeedsTwoSettingsAnIntervalApartWithinTheLastWeek) {
  // The week before this moment begins on the 13th at 12:00, so the records of the 12th in the
  // cases below fall outside it.
  const Moment now = At(20, 12, 0);
  struct Case {
    const char* what;
    std::vector<SyncRecord> history;
    bool known;
  };
  // An hour after the setting it is paired with and within the week, so its result alone
  // disqualifies it.
  SyncRecord failed = Set(At(20, 11, 0), 5);
  failed.result = kHistorySetTimeError;
  const std::vector<Case> cases = {
      {"none", {}, false},
      {"one", {Set(At(20, 10, 0), 3)}, false},
      {"two closer than the interval", {Set(At(20, 11, 55), 3), Set(At(20, 12, 0), -1)}, false},
      {"the second did not set the clock", {Set(At(20, 10, 0), 3), failed}, false},
      {"older than a week", {Set(At(12, 10, 0), 3), Set(At(12, 11, 0), -36)}, false},
      {"two an hour apart", {Set(At(20, 10, 0), 3), Set(At(20, 11, 0), -36)}, true},
  };
  // In the last case the first step, 3 ms, made up for time before the span and does not count:
  // -36 ms over the 3,600,000 ms between the two settings is a gain of 10 ppm.
  for (const Case& c : cases) EXPECT_EQ(EstimateDrift(c.history, 10min, now).has_value(), c.known) << c.what;
  // The clock gained 36 ms in an hour: 10 ppm.
  EXPECT_NEAR(EstimateDrift(cases.back().history, 10min, now)->ppm, 10.0, 1e-6);
  // One that loses 36 ms an hour.
  EXPECT_NEAR(EstimateDrift({Set(At(20, 10, 0), 0), Set(At(20, 11, 0), 36)}, 10min, now)->secondsPerDay, -0.864, 1e-6);
}

}  // namespace
