/*
 * Finds an offset's piece by binary search, relying on ends added in ascending order. Ends are
 * exclusive: with ends 4 and 9, offset 4 belongs to the second piece.
 */
#include "platform/read_arrivals.h"

#include <algorithm>

std::optional<ReadArrivals::TimePoint> ReadArrivals::At(int offset) const {
  if (offset < 0) return std::nullopt;
  const auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), offset,
                                      [](int at, const Piece& candidate) { return at < candidate.end; });
  if (piece == m_pieces.end()) return std::nullopt;
  return piece->at;
}
