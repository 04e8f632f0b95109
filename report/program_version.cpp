/*
 * Builds the version text from the build's three numbers, and the full line from that, the title
 * and the build date.
 */
#include "report/program_version.h"

#include "nmea/build_date.h"
#include "report/product_title.h"

#include <chrono>
#include <cstdio>

std::string ProgramVersion() {
  char text[32];
  // Minor and patch are padded to two digits: 1, 2, 3 gives "1.02.03".
  std::snprintf(text, sizeof text, "%d.%02d.%02d", MERIDANE_VERSION_MAJOR, MERIDANE_VERSION_MINOR,
                MERIDANE_VERSION_PATCH);
  return text;
}

std::string VersionLine() {
  const std::chrono::year_month_day date{kBuildDate};
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string("Zentrik (") + kProductTitle + ") " + ProgramVersion() + ", build date " + day;
}
