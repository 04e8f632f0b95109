// The operating system's backend, for the zone only: its zone file is the
// process's private one (installed_clock.h). Nothing here sets the clock.
#include "platform/posix/time_zone_file.h"
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "platform/time_zone_rule.h"
#include "tests/platform/installed_clock.h"
#include "tests/platform/readings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(OsClockBackend, KeepsTheZoneInTheZoneFileAndLocalTimeFollowsAtOnce) {
  ASSERT_EQ(std::filesystem::path(SystemZoneFilePath()).parent_path(), PrivateZoneDirectory());
  CClockBackend& os = OsClockBackend();
  std::filesystem::remove(SystemZoneFilePath());

  TIME_ZONE_INFORMATION zone = CentralEurope();
  EXPECT_EQ(os.GetTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID) << "no zone file";
  EXPECT_EQ(Show(zone), Show(TIME_ZONE_INFORMATION{})) << "reads as UTC";

  const TIME_ZONE_INFORMATION europe = CentralEurope();
  ASSERT_EQ(os.SetTimeZoneInformation(&europe), 1);
  const std::uint32_t zoneTime = os.GetTimeZoneInformation(&zone);
  EXPECT_EQ(Show(zone), Show(europe));
  SYSTEMTIME utc;
  SYSTEMTIME local;
  os.GetSystemTime(&utc);
  os.GetLocalTime(&local);
  const ClockMoment now = ToClockMoment(utc);
  EXPECT_EQ(zoneTime, ZoneTimeAt(europe, now));
  const auto offset = std::chrono::round<std::chrono::minutes>(ToClockMoment(local) - now);
  EXPECT_EQ(offset.count(), -BiasAt(europe, now));

  const std::string written = FileBytes(SystemZoneFilePath());
  const TIME_ZONE_INFORMATION tooFarWest = Zone(1500, "W");
  EXPECT_EQ(os.SetTimeZoneInformation(&tooFarWest), 0);
  EXPECT_EQ(FileBytes(SystemZoneFilePath()), written) << "a refused zone leaves the file alone";
}

// Bytes this process has read through read() and its kin so far.
long long BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}

// Two zones whose files are the same size, so that writing one over the other
// in place changes neither the inode nor the size.
TEST(OsClockBackend, ReadsTheZoneFileAgainOnlyWhenItChanges) {
  CClockBackend& os = OsClockBackend();
  const TIME_ZONE_INFORMATION oneEast = Zone(-60, "AAA");
  const TIME_ZONE_INFORMATION twoEast = Zone(-120, "AAA");
  ASSERT_EQ(os.SetTimeZoneInformation(&oneEast), 1);
  const std::string oneEastBytes = FileBytes(SystemZoneFilePath());
  ASSERT_EQ(os.SetTimeZoneInformation(&twoEast), 1);
  const std::string twoEastBytes = FileBytes(SystemZoneFilePath());
  ASSERT_EQ(oneEastBytes.size(), twoEastBytes.size());

  TIME_ZONE_INFORMATION zone;
  os.GetTimeZoneInformation(&zone);
  EXPECT_EQ(zone.Bias, -120);
  const long long readBefore = BytesReadByThisProcess();
  ASSERT_GE(readBefore, 0);
  for (int i = 0; i < 50; ++i) {
    SYSTEMTIME local;
    os.GetLocalTime(&local);
  }
  EXPECT_LT(BytesReadByThisProcess() - readBefore, static_cast<long long>(twoEastBytes.size()))
      << "50 local readings of an unchanged zone file read it again";

  {
    std::ofstream inPlace(SystemZoneFilePath(), std::ios::binary | std::ios::in);
    inPlace.write(oneEastBytes.data(), static_cast<std::streamsize>(oneEastBytes.size()));
  }
  os.GetTimeZoneInformation(&zone);
  EXPECT_EQ(zone.Bias, -60) << "a zone file written over in place is read again";
}

// Linux's clock takes 1970 to 2232-04-18 23:47:15.999 (its nanoseconds
// since 1970 in 63 bits); readings valid by their fields outside that span
// must not be reported as set by a dry run.
TEST(OsClockBackend, TheSimulatedClockRefusesTheYearsLinuxCannotSet) {
  const struct {
    SYSTEMTIME utc;
    int accepted;
  } cases[] = {
      {Reading(1969, 12, 31, 23, 59, 59), 0}, {Reading(1970, 1, 1, 0, 0, 0), 1},
      {Reading(2232, 4, 18, 23, 47, 15), 1},  {Reading(2232, 4, 18, 23, 47, 16), 0},
      {Reading(2263, 1, 1), 0},               {Reading(9999, 12, 31), 0},
      {Reading(30827, 12, 31), 0},            {Reading(1601, 1, 1), 0},
  };
  for (const auto& c : cases) {
    CSimulatedClock clock(Reading(2024, 7, 1, 10));
    EXPECT_EQ(clock.SetSystemTime(&c.utc), c.accepted) << Show(c.utc);
  }
}

}  // namespace
