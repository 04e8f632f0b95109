#include "platform/system_log.h"

#include <windows.h>

namespace {

// The one message of the message table (res/win32/events.mc): the line as
// it is.
constexpr DWORD kResultLineMessage = 1;

}  // namespace

void AddToSystemLog(const std::string& line, bool failed) {
  const HANDLE source = RegisterEventSourceA(nullptr, "Meridane");
  if (source == nullptr) return;
  const char* strings[] = {line.c_str()};
  ReportEventA(source, failed ? EVENTLOG_ERROR_TYPE : EVENTLOG_INFORMATION_TYPE, 0, kResultLineMessage, nullptr, 1,
               0, strings, nullptr);
  DeregisterEventSource(source);
}
