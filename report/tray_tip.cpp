#include "report/tray_tip.h"

#include "report/result_texts.h"

#include <cctype>
#include <cstdio>

std::string FormatTrayTip(const std::string& status, const SYSTEMTIME& local) {
  char time[40];
  std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(local.wHour),
                static_cast<unsigned>(local.wMinute), static_cast<unsigned>(local.wSecond));
  const std::string failed = std::string(kSyncFailedText) + " ";
  if (!status.starts_with(failed)) return status + " " + time;
  // The reason, as a sentence of its own on the status line, continues the
  // tip's line after the time.
  std::string reason = status.substr(failed.size());
  if (reason.ends_with('.')) reason.pop_back();
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return failed + time + ": " + reason;
}
