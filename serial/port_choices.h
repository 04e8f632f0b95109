// The port names the window offers after COM1 to COM16, found afresh each
// time the user opens the list.
#pragma once

#include <string>
#include <vector>

// Each serial device present now, by its path (a name the link opens as it
// is), then the offered gpsd name when a gpsd greets there within a fifth of a
// second. Other kinds of port that the link can open add their names here.
std::vector<std::string> ListPortChoices();

// Whether `portName` is a device path with no device there now (a receiver
// unplugged, a Bluetooth link not bound). Other names (COM ports, gpsd
// names) never count as absent: what they lead to is not a file the user
// chose.
bool IsPortDeviceAbsent(const std::string& portName);

// The gpsd on this computer, which the list offers and whose receivers no
// port is opened beside: gpsd://localhost:2947, or the name that the
// environment variable MERIDANE_GPSD holds (tests point it at a gpsd of their
// own, or at none).
std::string OfferedGpsdName();

constexpr const char* kOfferedGpsdVariable = "MERIDANE_GPSD";
