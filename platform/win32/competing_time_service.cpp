// Windows Time (w32time) keeps its settings in the registry: its start type
// beside the service's other values, and where it synchronises from as
// Parameters\Type: "NTP" (a server, as on a PC in a workgroup), "NT5DS" (the
// domain's hierarchy), "AllSync" (either), or "NoSync" (nothing). A service
// that is disabled synchronises nothing whatever its type. A trigger-started
// service (the default) runs when the network comes up, so it counts.
#include "platform/competing_time_service.h"

#include <windows.h>

namespace {

constexpr const char* kServiceKey = "SYSTEM\\CurrentControlSet\\Services\\W32Time";

std::optional<std::string> ReadText(const char* subKey, const char* name) {
  char text[64];
  DWORD size = sizeof text;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, subKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(text);
}

std::optional<DWORD> ReadNumber(const char* subKey, const char* name) {
  DWORD number = 0;
  DWORD size = sizeof number;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, subKey, name, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<std::string> CompetingTimeServiceNote() {
  const std::optional<std::string> type = ReadText((std::string(kServiceKey) + "\\Parameters").c_str(), "Type");
  if (!type || lstrcmpiA(type->c_str(), "NoSync") == 0) return std::nullopt;
  if (ReadNumber(kServiceKey, "Start") == DWORD{SERVICE_DISABLED}) return std::nullopt;
  return "Windows Time is set to synchronise this PC from the network (" + *type +
         ") and will pull the clock back to its own server: stop it (\"net stop w32time\" and set its start to "
         "Disabled), or set it to NoSync (\"w32tm /config /syncfromflags:NO /update\").";
}
