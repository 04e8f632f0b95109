/*
 * Calls receive until the buffer is full, the expiry passes or the port fails, and records each
 * piece in arrivals on the way.
 */
#include "platform/timed_read.h"

#include <optional>

int ReadByTimeouts(const SerialTimeouts& timeouts, char* buffer, int size, ReadArrivals& arrivals,
                   const ReceiveBytes& receive) {
  using Clock = std::chrono::steady_clock;
  arrivals.Clear();
  if (size < 0) return arrivals.Finish(-1);
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> lastByte;
  int count = 0;
  while (count < size) {
    // Worked out anew each round, because the latest byte restarts the interval; the total time
    // still counts the full size requested.
    const Clock::time_point expiry = ReadExpiry(timeouts, size, start, lastByte);
    if (Clock::now() >= expiry) break;
    const ArrivedBytes got = receive(buffer + count, size - count, expiry);
    if (got.count < 0) return arrivals.Finish(-1);
    if (got.count == 0) continue;
    count += got.count;
    lastByte = got.at;
    // Takes the running total, not the piece's length: pieces of 3 and 5 bytes are added as 3 and
    // 8.
    arrivals.Add(count, got.at);
  }
  return arrivals.Finish(count);
}
