/*
 * Works out when each byte of a burst would reach the listener and writes it to the line at that
 * moment. Send() derives the arrivals from the start time and the baud rate; if the delivery
 * groups bytes, HandOverTimes() puts each off to the moment its group is released. The sending
 * loop then sleeps until a byte is due and writes it with whatever else is due by then.
 */
#include "sim/paced_writer.h"

#include <cstddef>
#include <string_view>

namespace nmeasim {

using namespace std::chrono;

PacedWriter::PacedWriter(ReceiverLine& line, int baud, Delivery delivery, WriteObserver observer)
    : m_line(line), m_baud(baud), m_delivery(delivery), m_observer(std::move(observer)) {}

// Expects the arrivals in ascending order. A latency timer takes precedence over a FIFO; with
// neither, the arrivals come back unchanged.
std::vector<steady_clock::time_point> PacedWriter::HandOverTimes(
    const std::vector<steady_clock::time_point>& arrivals) const {
  std::vector<steady_clock::time_point> handOver = arrivals;
  const std::size_t count = arrivals.size();
  if (m_delivery.latencyTimerMs > 0) {
    const nanoseconds tick = milliseconds(m_delivery.latencyTimerMs);
    for (std::size_t first = 0; first < count;) {
      const auto sinceOrigin = arrivals[first] - m_tickOrigin;
      // Rounds up to a tick: with 16 ms, a byte arriving 20 ms after the origin waits until 32 ms,
      // and one arriving at exactly 32 ms goes at once.
      const steady_clock::time_point flush = m_tickOrigin + ((sinceOrigin + tick - nanoseconds(1)) / tick) * tick;
      std::size_t end = first + 1;
      while (end < count && end - first < kUsbPacketBytes && arrivals[end] <= flush) ++end;
      // A full packet leaves with its last byte instead of waiting for the tick.
      const steady_clock::time_point at = end - first == kUsbPacketBytes ? arrivals[end - 1] : flush;
      for (std::size_t i = first; i < end; ++i) handOver[i] = at;
      first = end;
    }
  } else if (m_delivery.fifoBytes > 0) {
    // Four byte times of ten bits, 8.33 ms at 4800 baud; a longer gap between two bytes closes the
    // group.
    const nanoseconds quietTimeout(4 * 10 * 1'000'000'000LL / m_baud);
    const auto fifo = static_cast<std::size_t>(m_delivery.fifoBytes);
    for (std::size_t first = 0; first < count;) {
      std::size_t end = first + 1;
      while (end < count && end - first < fifo && arrivals[end] - arrivals[end - 1] <= quietTimeout) ++end;
      const steady_clock::time_point at = end - first == fifo ? arrivals[end - 1] : arrivals[end - 1] + quietTimeout;
      for (std::size_t i = first; i < end; ++i) handOver[i] = at;
      first = end;
    }
  }
  return handOver;
}

bool PacedWriter::Send(const std::vector<std::string>& pieces, steady_clock::time_point start,
                       std::size_t pauseAfterBytes, milliseconds pause, StopSignal& stop) {
  std::size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  // At 4800 baud byte 0 arrives 2.083 ms after the start and byte 479 after exactly 1 s.
  const auto arrivalOf = [&](std::size_t i) {
    const auto bitTimes = static_cast<long long>(i + 1) * 10;
    return start + nanoseconds(bitTimes * 1'000'000'000 / m_baud) + (i >= pauseAfterBytes ? pause : milliseconds(0));
  };
  // Set before anything is sent, so it counts the whole burst even if a stop cuts it short.
  if (total > 0) m_lineFreeAt = arrivalOf(total - 1);
  // Grouping looks ahead over the whole burst; bursts are small. Without it
  // each byte goes as it arrives, however many there are.
  const bool grouped = m_delivery.fifoBytes > 0 || m_delivery.latencyTimerMs > 0;
  std::vector<steady_clock::time_point> grouping;
  if (grouped) {
    std::vector<steady_clock::time_point> arrivals(total);
    for (std::size_t i = 0; i < total; ++i) arrivals[i] = arrivalOf(i);
    grouping = HandOverTimes(arrivals);
  }
  const auto handOverOf = [&](std::size_t i) { return grouped ? grouping[i] : arrivalOf(i); };

  std::size_t sent = 0;  // over all pieces
  for (const std::string& piece : pieces) {
    for (std::size_t done = 0; done < piece.size();) {
      // A stop can leave a piece half written; the observer is not told of that piece.
      if (!stop.SleepUntil(handOverOf(sent))) return false;
      // Everything already due goes in one write, but never past the end of
      // the piece, so the observer's time is that of the piece's last byte.
      const auto now = steady_clock::now();
      std::size_t count = 1;
      while (done + count < piece.size() && handOverOf(sent + count) <= now) ++count;
      m_line.Write(std::string_view(piece).substr(done, count));
      done += count;
      sent += count;
    }
    if (m_observer && !piece.empty()) m_observer(piece, system_clock::now());
  }
  return true;
}

}  // namespace nmeasim
