#include "report/tray_tip.h"

#include <cctype>
#include <cstdio>

std::string FormatTrayTip(const std::string& status, const SYSTEMTIME& local) {
  char time[40];
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(local.wHour),
                static_cast<unsigned>(local.wMinute), static_cast<unsigned>(local.wSecond));
  // The result is the status's first sentence; what the status adds (a
  // failure's reason, how late the clock may be set) continues the tip's line
  // after the time.
  const std::size_t nResultEnd = status.find(". ");
  if (nResultEnd == std::string::npos) return status + " " + time;
  std::string more = status.substr(nResultEnd + 2);
  if (more.ends_with('.')) more.pop_back();
  if (!more.empty()) more[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(more[0])));
  return status.substr(0, nResultEnd + 1) + " " + time + ": " + more;
}
