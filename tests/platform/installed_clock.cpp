/*
 * Keeps one simulated clock installed as the process-wide backend: a default one from static
 * initialisation on, or a test's own while its CInstalledClock lives.
 */
#include "tests/platform/installed_clock.h"

#include "platform/posix/time_zone_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

SYSTEMTIME DefaultStart() {
  SYSTEMTIME start;
  start.wYear = 2024;
  start.wMonth = 1;
  start.wDay = 1;
  return start;
}

CSimulatedClock& DefaultClock() {
  static CSimulatedClock clock{DefaultStart()};
  return clock;
}

// Before main, so that nothing at all in the process reaches the real clock
// unless a test asks for it.
[[maybe_unused]] const bool installedAtStart = (InstallClockBackend(&DefaultClock()), true);

}  // namespace

std::string PrivateZoneDirectory() {
  const std::filesystem::path zoneFile = SystemZoneFilePath();
  std::error_code error;
  // The file must sit exactly two levels down: with /tmp as the temporary directory, /tmp/x/zone
  // passes and /tmp/zone does not. A path that does not exist compares as false instead of
  // throwing.
  const bool inTemporaryDirectory =
      std::getenv(kZoneFileVariable) != nullptr &&
      std::filesystem::equivalent(zoneFile.parent_path().parent_path(), std::filesystem::temp_directory_path(), error);
  if (!inTemporaryDirectory) {
    std::fprintf(stderr, "clock tests: the zone file %s is not a private temporary file\n", zoneFile.c_str());
    std::abort();
  }
  return zoneFile.parent_path().string();
}

CInstalledClock::CInstalledClock(const SYSTEMTIME& startUtc, const TIME_ZONE_INFORMATION& zone)
    : clock(startUtc, zone) {
  InstallClockBackend(&clock);
}

// Goes back to the default clock, not to the one installed before, so lifetimes must not nest.
CInstalledClock::~CInstalledClock() {
  InstallClockBackend(&DefaultClock());
}
