// A receiver shared through gpsd (see gpsd_address.h), read as if it were a
// serial port: a TCP connection to gpsd that watches the receiver in raw
// mode, so that reads deliver the receiver's own sentences, byte for byte,
// and follow the same timeouts rule, arrival times, Wake() and failure as a
// port's. gpsd owns the receiver's line, so Configure() applies nothing and
// succeeds; several programs may read one receiver at once.
#pragma once

#include "platform/serial_device.h"

#include <chrono>
#include <memory>
#include <string>

// How long opening may take in all, from the name lookup to gpsd's answer to
// the watch request: a stopped or unreachable gpsd fails within it.
inline constexpr std::chrono::milliseconds kGpsdOpenLimit{2000};

// Connects to the gpsd that `portName` names and starts the watch. No device,
// and the failure in one line that names the gpsd or the malformed name, when
// the name is malformed, the host unknown, nothing answers, what answers is
// not gpsd, or gpsd refuses (it has no such receiver, or no receiver at all).
SerialOpenResult OpenGpsdSource(const std::string& portName);

// Whether a gpsd greets a connection to the address `portName` names within
// `limit`. Asks for nothing, so gpsd starts no receiver for it.
bool GpsdAnswers(const std::string& portName, std::chrono::milliseconds limit);
