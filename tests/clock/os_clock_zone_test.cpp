// The operating system's backend, for the zone only: its zone file is the
// process's private one (installed_clock.h). Nothing here sets the clock.
#include "platform/posix/time_zone_file.h"
#include "platform/system_clock.h"
#include "platform/time_zone_rule.h"
#include "tests/clock/installed_clock.h"
#include "tests/clock/readings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the bytes as stored, so two readings compare byte for byte. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(OsClockBackend, KeepsTheZoneInTheZoneFileAndLocalTimeFollowsAtOnce) {
  // The test deletes and rewrites the zone file, so it stops here unless the path lies in the
  // private directory.
  ASSERT_EQ(std::filesystem::path(SystemZoneFilePath()).parent_path(), PrivateZoneDirectory());
  CClockBackend& os = OsClockBackend();
  std::filesystem::remove(SystemZoneFilePath());

  // Starts out filled, so the comparison with an empty structure shows that the failing call
  // overwrote it.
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
  // The two clocks are read one after the other, so their difference can miss a whole minute
  // slightly and is rounded. A bias is UTC minus local time: -60 means local time is 60 minutes
  // ahead, hence the minus sign.
  const auto offset = std::chrono::round<std::chrono::minutes>(ToClockMoment(local) - now);
  EXPECT_EQ(offset.count(), -BiasAt(europe, now));

  const std::string written = FileBytes(SystemZoneFilePath());
  const TIME_ZONE_INFORMATION tooFarWest = Zone(1500, "W");
  EXPECT_EQ(os.SetTimeZoneInformation(&tooFarWest), 0);
  EXPECT_EQ(FileBytes(SystemZoneFilePath()), written) << "a refused zone leaves the file alone";
}

}  // namespace
