// Zone files are written to the test process's private directory only (see
// installed_clock.h), and checked with the readers a user's system has: the
// C library, through TZ, and zdump.
#include "platform/posix/time_zone_file.h"

#include "platform/posix/time_zone_tz_rule.h"
#include "platform/time_zone_rule.h"
#include "tests/platform/installed_clock.h"
#include "tests/platform/readings.h"

#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string PrivatePath(const std::string& name) {
  return PrivateZoneDirectory() + "/" + name;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rounding down holds before 1970 too, where a plain cast would round towards zero: half a second
// before the epoch gives -1, not 0.
time_t ToTimeT(ClockMoment moment) {
  return static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count());
}

// The C library's local time of `moment` with TZ naming the zone file.
struct tm CLibraryLocalTime(const std::string& zoneFile, ClockMoment moment) {
  // The leading colon marks the value as a file name, not a rule. tzset has to follow, because
  // localtime_r need not look at TZ by itself.
  setenv("TZ", (":" + zoneFile).c_str(), 1);
  tzset();
  const time_t seconds = ToTimeT(moment);
  struct tm local {};
  localtime_r(&seconds, &local);
  // Later code in this process must not keep time by the test's file. It also means that the next
  // lookup sees TZ change, even when a test has written another zone to the same path.
  unsetenv("TZ");
  tzset();
  return local;
}

std::string Show(const struct tm& local) {
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
  return text + std::string(local.tm_isdst > 0 ? " daylight" : " standard");
}

// Works out from the record alone, without the file, the text that Show gives for the C library's
// answer, so that the two can be compared as strings.
std::string ExpectedLocal(const TIME_ZONE_INFORMATION& zone, ClockMoment moment) {
  SYSTEMTIME local = ToLocalReading(zone, moment);
  // time_t carries whole seconds, so the C library's side has no milliseconds to match.
  local.wMilliseconds = 0;
  const bool daylight = ZoneTimeAt(zone, moment) == TIME_ZONE_ID_DAYLIGHT;
  const std::int64_t bias = BiasAt(zone, moment);
  const std::string name = ZoneAbbreviation(daylight ? zone.DaylightName : zone.StandardName, bias);
  // The first 19 characters are the date and time, as in "2024-07-01 14:00:00"; whatever Show adds
  // after them is cut off.
  return Show(local).substr(0, 19) + " " + name + (daylight ? " daylight" : " standard");
}

struct WrittenZoneCase {
  const char* what;
  TIME_ZONE_INFORMATION zone;
};

// Zone takes Bias, the standard name and bias, the daylight name and bias, then the daylight and
// the standard date; YearlyDate takes month, week, weekday (0 is Sunday), hour and minute. Biases
// add up: in "StandardBias and minutes" standard time is -60 + 30 = -30, or UTC+0:30, and daylight
// time -60 - 30 = -90, or UTC+1:30. In the mode 0 entry the changes alter the name and the
// daylight flag but not the hour.
const WrittenZoneCase kWrittenZones[] = {
    {"central Europe", CentralEurope()},
    {"eastern Australia", EasternAustralia()},
    {"a US zone as ZDA mode 1 leaves it",
     Zone(300, "EST", 0, "EDT", -60, YearlyDate(3, 2, 0, 2), YearlyDate(11, 1, 0, 2))},
    {"ZDA mode 0 on a zone with dates: daylight time with no change",
     Zone(-300, "CET", 0, "CEST", 0, YearlyDate(3, 5, 0, 2), YearlyDate(10, 5, 0, 3))},
    {"StandardBias and minutes", Zone(-60, "AAA", 30, "BBB", -30, YearlyDate(3, 5, 0, 2, 30),
                                      YearlyDate(10, 5, 0, 3, 15))},
    {"no daylight dates: both other biases ignored", Zone(-330, "", 30, "", -60)},
};

TEST(WriteTimeZoneFile, TheCLibraryKeepsLocalTimeByTheRecord) {
  const std::string path = PrivatePath("written");
  for (const WrittenZoneCase& c : kWrittenZones) {
    ASSERT_TRUE(WriteTimeZoneFile(path, c.zone)) << c.what;
    // Every hour of two years, and the second before each.
    int mismatches = 0;
    // Stepping by UTC hours with the second before each pins a change on a full hour exactly: in
    // central Europe 00:59:59 UTC is still standard time on 2024-03-31 and 01:00:00 is daylight
    // time.
    for (ClockMoment hour = ToClockMoment(Reading(2024, 1, 1)); hour < ToClockMoment(Reading(2026, 1, 1));
         hour += std::chrono::hours{1}) {
      for (const ClockMoment moment : {hour - std::chrono::seconds{1}, hour}) {
        const std::string expected = ExpectedLocal(c.zone, moment);
        const std::string actual = Show(CLibraryLocalTime(path, moment));
        // Counting goes on after the third mismatch but reporting stops, since one wrong rule can
        // spoil thousands of the 35088 moments tried for a zone.
        if (actual != expected && ++mismatches <= 3) {
          ADD_FAILURE() << c.what << ": C library " << actual << ", record " << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.what;
  }
}

TEST(WriteTimeZoneFile, SummerAndWinterInCentralEurope) {
  const std::string path = PrivatePath("europe");
  ASSERT_TRUE(WriteTimeZoneFile(path, CentralEurope()));
  const struct tm summer = CLibraryLocalTime(path, ToClockMoment(Reading(2024, 7, 1, 12)));
  EXPECT_EQ(Show(summer), "2024-07-01 14:00:00 CEST daylight");
  // tm_gmtoff counts seconds east of UTC, the opposite sense to Bias: -60 - 60 = -120 minutes
  // becomes 7200.
  EXPECT_EQ(summer.tm_gmtoff, 7200);
  const struct tm winter = CLibraryLocalTime(path, ToClockMoment(Reading(2024, 1, 15, 12)));
  EXPECT_EQ(Show(winter), "2024-01-15 13:00:00 CET standard");
  EXPECT_EQ(winter.tm_gmtoff, 3600);
}

// zdump -v lists every transition as two lines, the second before and the
// second of the change, in UT and in local time:
//   PATH  Sun Mar 31 00:59:59 2024 UT = Sun Mar 31 01:59:59 2024 CET isdst=0 gmtoff=3600
std::vector<std::string> ZdumpLines(const std::string& path) {
  // The quotes keep a path with spaces in one argument; -c limits the output to the two years the
  // tests look at.
  const std::string command = "zdump -v -c 2024,2026 '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<std::string> lines;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    if (std::string(line).find(" UT = ") != std::string::npos) lines.emplace_back(line);
  }
  // popen succeeds even if the shell finds no zdump. Without this check, a missing program would
  // look like a zone without transitions, which is the right answer for the last record.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return lines;
}

TEST(WriteTimeZoneFile, ZdumpSeesTheTransitionsOfTheRecord) {
  const std::string path = PrivatePath("dumped");
  for (const WrittenZoneCase& c : kWrittenZones) {
    ASSERT_TRUE(WriteTimeZoneFile(path, c.zone)) << c.what;
    const std::vector<std::string> lines = ZdumpLines(path);
    // Two years with two changes each, at two lines per change, make 8. The record whose offset
    // never changes has them too, because its name and daylight flag do change.
    EXPECT_EQ(lines.size(), HasDaylightTime(c.zone) ? 8u : 0u) << c.what;
    for (const std::string& line : lines) {
      // The path is cut off first, so that nothing in it can upset the parsing of the fields.
      std::istringstream fields(line.substr(path.size()));
      std::tm utc{};
      std::tm local{};
      std::string ut, equals, abbreviation, isdst;
      fields >> std::get_time(&utc, "%a %b %d %H:%M:%S %Y") >> ut >> equals >>
          std::get_time(&local, "%a %b %d %H:%M:%S %Y") >> abbreviation >> isdst;
      ASSERT_FALSE(fields.fail()) << line;
      // std::tm counts years from 1900 and months from 0, a reading from year 0 and month 1.
      const ClockMoment moment = ToClockMoment(Reading(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                                       utc.tm_min, utc.tm_sec));
      local.tm_isdst = isdst == "isdst=1" ? 1 : 0;
      char shown[32];
      std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &local);
      EXPECT_EQ(std::string(shown) + " " + abbreviation + (local.tm_isdst ? " daylight" : " standard"),
                ExpectedLocal(c.zone, moment))
          << c.what << "\n" << line;
    }
  }
}

struct SystemZoneCase {
  const char* file;
  TIME_ZONE_INFORMATION zone;
};

TEST(ReadTimeZoneFile, ReadsTheSystemsZoneDatabase) {
  // Nuuk's daylight date falls on a Saturday: 23:00 at UTC-2 is 01:00 UTC on Sunday. Its standard
  // date, Sunday 00:00 at UTC-1, is 01:00 UTC as well.
  const SystemZoneCase cases[] = {
      {"Europe/Berlin", CentralEurope()},
      {"Australia/Sydney", EasternAustralia()},
      {"Asia/Kolkata", Zone(-330, "IST")},
      {"Etc/UTC", Zone(0, "UTC")},
      {"America/Nuuk", Zone(120, "-02", 0, "-01", -60, YearlyDate(3, 5, 6, 23), YearlyDate(10, 5, 0, 0))},
  };
  for (const SystemZoneCase& c : cases) {
    const std::optional<TIME_ZONE_INFORMATION> zone = ReadTimeZoneFile(std::string("/usr/share/zoneinfo/") + c.file);
    ASSERT_TRUE(zone) << c.file;
    EXPECT_EQ(Show(*zone), Show(c.zone)) << c.file;
  }
}

TEST(ReadTimeZoneFile, ReadsBackWhatWasWritten) {
  const std::string path = PrivatePath("round-trip");
  for (const WrittenZoneCase& c : kWrittenZones) {
    ASSERT_TRUE(WriteTimeZoneFile(path, c.zone));
    const std::optional<TIME_ZONE_INFORMATION> read = ReadTimeZoneFile(path);
    ASSERT_TRUE(read) << c.what;
    // The rules are compared, not the records: biases that are ignored without daylight dates,
    // like the last record's 30 and -60, need not come back.
    EXPECT_EQ(ToTzRule(*read), ToTzRule(c.zone)) << c.what;
  }
}

// A file without a footer rule keeps its last time type for ever.
TEST(ReadTimeZoneFile, WithoutAFooterRuleTakesTheLastTimeType) {
  const std::string path = PrivatePath("no-footer");
  ASSERT_TRUE(WriteTimeZoneFile(path, Zone(-330, "IST")));
  const std::string written = FileBytes(path);
  // Everything before the footer stays, and two newlines with nothing between them form an empty
  // footer. The rule reads -5:30 because its offsets, like Bias, count west as positive.
  const std::string emptyFooter = written.substr(0, written.find("\nIST-5:30\n")) + "\n\n";
  // Version 1: the first header and block alone.
  std::string versionOne = written.substr(0, written.find("TZif", 4));
  // The byte after the magic is the version, and NUL stands for version 1, which has neither a
  // second block nor a footer. Left as it was, it would promise data that has been cut off.
  versionOne[4] = '\0';
  for (const std::string& bytes : {emptyFooter, versionOne}) {
    WriteBytes(path, bytes);
    const std::optional<TIME_ZONE_INFORMATION> zone = ReadTimeZoneFile(path);
    ASSERT_TRUE(zone);
    EXPECT_EQ(Show(*zone), Show(Zone(-330, "IST")));
  }
}

TEST(ReadTimeZoneFile, RefusesWhatIsNoWholeZoneFile) {
  const std::string path = PrivatePath("damaged");
  EXPECT_FALSE(ReadTimeZoneFile(PrivatePath("missing")));
  ASSERT_TRUE(WriteTimeZoneFile(path, CentralEurope()));
  const std::string whole = FileBytes(path);
  // Tries every shorter length, from the empty file to one that lacks just its last byte.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteBytes(path, whole.substr(0, length));
    EXPECT_FALSE(ReadTimeZoneFile(path)) << "cut to " << length << " of " << whole.size() << " bytes";
  }
  WriteBytes(path, "TZIF" + whole.substr(4));
  EXPECT_FALSE(ReadTimeZoneFile(path)) << "wrong magic";
  // The last "CET-1" begins the footer's rule, which is swapped for one with J dates. These count
  // days of the year, whereas a yearly date in a record needs month, week and weekday.
  std::string julianRule = whole.substr(0, whole.rfind("CET-1")) + "EST5EDT,J60,J300\n";
  WriteBytes(path, julianRule);
  EXPECT_FALSE(ReadTimeZoneFile(path)) << "a rule a record cannot carry";
}

TEST(WriteTimeZoneFile, ReplacesALinkRatherThanItsTarget) {
  const std::string target = PrivatePath("link-target");
  const std::string link = PrivatePath("link");
  WriteBytes(target, "the zone database's own file");
  // create_symlink throws if the name is taken, so a link left by an earlier run has to go first.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(WriteTimeZoneFile(link, CentralEurope()));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileBytes(target), "the zone database's own file");
  ASSERT_TRUE(ReadTimeZoneFile(link));
  // Readable by everyone, writable by the owner: programs of other users must be able to read the
  // zone too.
  EXPECT_EQ(std::filesystem::status(link).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST(WriteTimeZoneFile, FailsCleanlyWhereTheFileCannotBeReplaced) {
  const std::string directory = PrivatePath("a-directory");
  std::filesystem::create_directory(directory);
  EXPECT_FALSE(WriteTimeZoneFile(directory, CentralEurope()));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_FALSE(WriteTimeZoneFile(PrivatePath("no-such-directory/localtime"), CentralEurope()));
  // A temporary file made beside the target would show up as the target's name, a dot and more.
  // rfind with position 0 compares the start of the name only and gives 0 on a match.
  for (const auto& entry : std::filesystem::directory_iterator(PrivateZoneDirectory())) {
    EXPECT_NE(entry.path().filename().string().rfind("a-directory.", 0), 0u) << "left behind: " << entry.path();
  }
}

}  // namespace
