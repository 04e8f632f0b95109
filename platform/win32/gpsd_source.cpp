#include "platform/gpsd_source.h"

// There is no TCP connection to gpsd on Windows yet, and gpsd itself is rarely
// found there: a gpsd name is refused with that reason, as any port that cannot
// be opened is, and no gpsd is offered.
SerialOpenResult OpenGpsdSource(const std::string& portName) {
  return {nullptr, portName + ": reading a receiver through gpsd is not available on Windows"};
}

bool GpsdAnswers(const std::string&, std::chrono::milliseconds) { return false; }

// Windows opens a COM port for one program at a time, so a gpsd there could
// not share its receiver's port with us unseen.
std::optional<std::string> GpsdUsingDevice(const std::string&, const std::string&, std::chrono::milliseconds) {
  return std::nullopt;
}
