// The pieces a port handed the last read's bytes over in: bytes that came
// out of the port together share a moment (platform/serial_device.h's
// ArrivalTime), and make one piece.
#pragma once

#include "nmea/burst_timing.h"
#include "platform/serial_device.h"

#include <vector>

// Of the first `count` bytes of `device`'s last read, each piece's end is
// counted from the read's first byte; none past a byte without an arrival.
std::vector<ArrivedPiece> PiecesOfLastRead(const SerialDevice& device, int count);
