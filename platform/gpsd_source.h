// A receiver shared through gpsd (see gpsd_address.h), read as if it were a
// serial port: a TCP connection to gpsd that watches the receiver in raw
// mode, so that reads deliver the receiver's own sentences, byte for byte,
// and follow the same timeouts rule, arrival times, Wake() and failure as a
// port's. gpsd owns the receiver's line, so Configure() applies nothing and
// succeeds; several programs may read one receiver at once.
//
// A name without a device, to a gpsd that serves several receivers, watches
// each of them on a connection of its own until the first sends; from then
// on the reads stick to that one (SerialDevice::ChosenReceiver names it) and
// never mix in another's sentences.
#pragma once

#include "platform/serial_device.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// How long opening may take in all, from the name lookup to gpsd's answer to
// the watch request: a stopped or unreachable gpsd fails within it.
inline constexpr std::chrono::milliseconds kGpsdOpenLimit{2000};

// Connects to the gpsd that `portName` names and starts the watches. No
// device, and the failure in one line that names the gpsd or the malformed
// name, when the name is malformed, the host unknown, nothing answers, what
// answers is not gpsd, or gpsd refuses (it has no such receiver, or no
// receiver at all).
SerialOpenResult OpenGpsdSource(const std::string& portName);

// Whether a gpsd greets a connection to the address `portName` names within
// `limit`. Asks for nothing, so gpsd starts no receiver for it.
bool GpsdAnswers(const std::string& portName, std::chrono::milliseconds limit);

// Why the serial device at `devicePath` is not ours to read: the gpsd on this
// computer that `gpsdName` names lists it (by any of its names) among its
// receivers, so its clients would lose whatever we read. The line says how to
// read it through gpsd instead:
//   gpsd is using /dev/ttyUSB0: use gpsd:///dev/ttyUSB0
// Nullopt when no gpsd answers there within `limit` (a refused connection
// answers at once), it lists no such device, or `gpsdName` names another
// computer. Asks gpsd for its list only, so it opens no receiver for it.
std::optional<std::string> GpsdUsingDevice(const std::string& gpsdName, const std::string& devicePath,
                                           std::chrono::milliseconds limit);
