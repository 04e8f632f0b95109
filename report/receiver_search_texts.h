// What the window and the command line say of a search for the receiver
// (serial/receiver_search.h).
#pragma once

#include "serial/receiver_search.h"

#include <string>
#include <vector>

// The Port list's last item, which runs the search.
inline constexpr char kFindReceiverItem[] = "Find receiver...";

// A port's finding in one line: "/dev/ttyUSB0 at 38400 baud, talkers GN GP,
// sends $GNRMC $GNZDA"; "/dev/ttyACM0 at any speed (it ignores the line's
// setting), ..."; "/dev/ttyS0: bytes at every speed, none of them NMEA";
// "/dev/ttyS1: nothing came"; or the reason it was not searched.
std::string PortFindingText(const PortFinding& finding);

// The label the command line prints the finding under: "Receiver:",
// "No NMEA:", "Silent:", "Not opened:" or "Failed:".
std::string PortFindingLabel(const PortFinding& finding);

// The command line's first line and the window's status while it runs:
// "Looking for a receiver on 3 ports at 4800 to 115200 baud, listening only;
// this takes up to 15 s"; and with `percent` done, the window's status line.
std::string SearchStartText(std::size_t ports);
std::string SearchProgressText(std::size_t ports, int percent);

// The status line after a search: the best receiver, "Receiver found:
// /dev/ttyUSB0 at 38400 baud, talker GP, sends $GPRMC $GPZDA.", or "No
// receiver found on 3 ports." with the first reason that tells most.
std::string SearchResultText(const std::vector<PortFinding>& findings);

// What a found receiver's settings are stored as: "sPort=/dev/ttyUSB0
// sBaud=38400 sParity=N sData=8 sStop=1 nTimeCmd=0 ($GPRMC)".
std::string StoredFindingText(const std::string& port, const std::string& baud, int timeCmd);

// The window's search and its capture do not run side by side: a search
// that found the captured port held would pass over the receiver, and a
// capture would take a port from the search. "The search for a receiver
// did not start: a capture is reading COM1. Stop it with "Read Port" and
// choose "Find receiver..." again."; for a synchronisation's read, to be
// chosen again once it has ended.
std::string SearchRefusedText(const std::string& port, bool capture);
// "Read Port" pressed while the search listens to the ports.
inline constexpr char kCaptureRefusedText[] =
    "\"Read Port\" did not start: the search for a receiver is listening to the ports. Press it again when the "
    "search has ended.";
