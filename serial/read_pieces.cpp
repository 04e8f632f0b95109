/*
 * Groups neighbouring bytes that share an arrival time, asking the device byte by byte.
 */
#include "serial/read_pieces.h"

#include <cstddef>

std::vector<ArrivedPiece> PiecesOfLastRead(const SerialDevice& device, int count) {
  std::vector<ArrivedPiece> pieces;
  for (int offset = 0; offset < count; ++offset) {
    const auto arrival = device.ArrivalTime(offset);
    if (!arrival) break;
    const auto end = static_cast<std::size_t>(offset) + 1;
    if (!pieces.empty() && pieces.back().at == *arrival) {
      // Bytes at moments 5, 5 and 9 give pieces ending at 2 and 3.
      pieces.back().end = end;
    } else {
      pieces.push_back({end, *arrival});
    }
  }
  return pieces;
}
