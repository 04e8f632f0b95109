#include "serial/port_choices.h"

#include "platform/gpsd_source.h"
#include "platform/serial_device_list.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Long enough for a gpsd on this computer to greet, short enough that the
// list opens at once when none runs.
constexpr std::chrono::milliseconds GPSD_PROBE_LIMIT{200};

}  // namespace

std::string OfferedGpsdName() {
  const char* name = std::getenv(kOfferedGpsdVariable);
  return name != nullptr && *name != '\0' ? name : "gpsd://localhost:2947";
}

bool IsPortDeviceAbsent(const std::string& portName) {
  if (!portName.starts_with('/')) return false;
  std::error_code error;
  return !std::filesystem::exists(portName, error) && !error;
}

std::vector<std::string> ListPortChoices() {
  std::vector<std::string> choices = ListSerialDevices();
  if (const std::string gpsd = OfferedGpsdName(); GpsdAnswers(gpsd, GPSD_PROBE_LIMIT)) choices.push_back(gpsd);
  return choices;
}
