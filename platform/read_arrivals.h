// When the pieces of one read came out of a port, for SerialDevice's
// ArrivalTime(): each piece is what one system read delivered, and its bytes
// share the moment that read returned.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

class ReadArrivals {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  void Clear() { m_pieces.clear(); }

  // The buffer's bytes from the previous piece's end up to `end` (exclusive)
  // came out together at `at`.
  void Add(int end, TimePoint at) { m_pieces.push_back({end, at}); }

  // The moment of the piece that holds `offset`; nullopt past the last one.
  std::optional<TimePoint> At(int offset) const;

  // How many bytes the pieces so far hold.
  int End() const { return m_pieces.empty() ? 0 : m_pieces.back().end; }

 private:
  struct Piece {
    int end;
    TimePoint at;
  };
  std::vector<Piece> m_pieces;
};
