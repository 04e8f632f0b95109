// When the pieces of one read came out of a port, for SerialDevice's
// ArrivalTime(): each piece is what one system read delivered, and its bytes
// share the moment that read returned. Also what a failed read had received,
// for ReceivedBeforeFailure().
#pragma once

#include <chrono>
#include <optional>
#include <vector>

class ReadArrivals {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Starts a read: no pieces, nothing received.
  void Clear() {
    m_pieces.clear();
    m_receivedBeforeFailure = 0;
  }

  // Ends the read with its result, the byte count or -1 for a failed read,
  // and returns that result. A failed read keeps the bytes it had received
  // in the buffer, but no arrival times; ReceivedBeforeFailure() counts them.
  int Finish(int count) {
    if (count < 0) {
      m_receivedBeforeFailure = End();
      m_pieces.clear();
    }
    return count;
  }

  // How many bytes the last read received before it failed; 0 after one that
  // did not fail.
  int ReceivedBeforeFailure() const { return m_receivedBeforeFailure; }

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
  int m_receivedBeforeFailure = 0;
};
