/*
 * Presents a simulated receiver as a serial device within the program. Configure() starts a
 * receiver whose thread delivers bytes through Write() into a bounded queue of time-stamped
 * pieces, and Read() takes them out under the serial timeout rules. One mutex and one condition
 * variable join the two sides. A shared flag lets the port have one open device at a time.
 */
#include "sim/simulated_serial_device.h"

#include "platform/read_arrivals.h"
#include "sim/receiver_line.h"
#include "sim/simulated_receiver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <utility>

namespace nmeasim {

namespace {

using Clock = std::chrono::steady_clock;

// What a serial driver typically holds for a reader that is not reading.
constexpr std::size_t kInputBufferBytes = 4096;

class SimulatedSerialDevice final : public SerialDevice, private ReceiverLine {
 public:
  SimulatedSerialDevice(SimOptions options, std::shared_ptr<std::atomic<bool>> held)
      : m_options(std::move(options)), m_held(std::move(held)) {}

  ~SimulatedSerialDevice() override {
    // The receiver writes into this object until it has stopped.
    m_receiver.reset();
    // Cleared last, so the port cannot be opened again while the old receiver is still running.
    m_held->store(false);
  }

  bool SetTimeouts(const SerialTimeouts& timeouts) override {
    m_timeouts = timeouts;
    return true;
  }

  // Every call replaces the receiver, so a script, a replay or a fixed start time begins anew.
  // Without a baud rate in the parameters, the one from the options holds. Bytes already queued
  // stay until they are read or purged.
  bool Configure(const LineParams& params) override {
    SimOptions options = m_options;
    if (params.baudRate) {
      if (*params.baudRate > static_cast<unsigned>(std::numeric_limits<int>::max())) return false;
      options.baud = static_cast<int>(*params.baudRate);
    }
    // Destroying the old receiver joins its thread, so two never write into the queue at once.
    m_receiver.reset();
    try {
      // The base is private, so the conversion has to happen here, inside the class;
      // std::make_unique could not do it.
      ReceiverLine& line = *this;
      m_receiver = std::make_unique<SimulatedReceiver>(std::move(options), line);
    } catch (const std::exception&) {
      return false;
    }
    m_receiver->Start();
    return true;
  }

  void Purge() override {
    const std::lock_guard lock(m_mutex);
    m_pending.clear();
    m_pendingBytes = 0;
  }

  int Read(char* buffer, int size) override {
    // Arrival times describe the latest Read() only.
    m_arrivals.Clear();
    return m_arrivals.Finish(ReadInto(buffer, size));
  }

  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }

  std::optional<Clock::time_point> ArrivalTime(int offset) const override { return m_arrivals.At(offset); }

  std::optional<std::chrono::milliseconds> HandOverLatency() const override {
    if (m_options.delivery.latencyTimerMs <= 0) return std::nullopt;
    return std::chrono::milliseconds(m_options.delivery.latencyTimerMs);
  }

  void Wake() override {
    {
      const std::lock_guard lock(m_mutex);
      // Nothing resets this flag: a waiting read and later ones that ask for bytes return -1.
      m_woken = true;
    }
    m_changed.notify_all();
  }

 private:
  struct Piece {
    std::string bytes;
    Clock::time_point at;  // when its last byte left the line
  };

  void Write(std::string_view bytes) override {
    {
      const std::lock_guard lock(m_mutex);
      if (m_hungUp || bytes.empty()) return;
      // The queue never exceeds the limit, so this cannot wrap around. With 4090 bytes waiting and
      // 10 arriving, the first 6 are kept and the last 4 are lost.
      const std::size_t room = kInputBufferBytes - m_pendingBytes;
      bytes = bytes.substr(0, room);
      if (bytes.empty()) return;
      m_pending.push_back({std::string(bytes), Clock::now()});
      m_pendingBytes += bytes.size();
    }
    m_changed.notify_all();
  }

  void HangUp() override {
    {
      const std::lock_guard lock(m_mutex);
      m_hungUp = true;
    }
    m_changed.notify_all();
  }

  // The read rule of serial_timeouts.h over the received pieces: each piece's
  // bytes arrived when the receiver handed them over, which is also what the
  // interval between bytes is measured from.
  int ReadInto(char* buffer, int size) {
    if (size < 0) return -1;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> lastByte;
    int count = 0;
    std::unique_lock lock(m_mutex);
    // A read of size 0 returns 0 at once, even after a wake or a hang-up.
    while (count < size) {
      if (m_woken) return -1;
      // Worked out anew each round, because every piece taken moves the moment of the last byte.
      const Clock::time_point expiry = ReadExpiry(m_timeouts, size, start, lastByte);
      // Judged by when the piece arrived, not by when this thread woke: bytes that came in time
      // count even if the reader is late, and later ones stay for the next read.
      if (!m_pending.empty() && m_pending.front().at <= expiry) {
        Piece& piece = m_pending.front();
        const std::size_t taken = std::min(piece.bytes.size(), static_cast<std::size_t>(size - count));
        std::memcpy(buffer + count, piece.bytes.data(), taken);
        count += static_cast<int>(taken);
        m_pendingBytes -= taken;
        lastByte = piece.at;
        m_arrivals.Add(count, piece.at);
        if (taken == piece.bytes.size()) {
          m_pending.pop_front();
        } else {
          // The rest keeps its arrival time: if a read wants 4 bytes of a 10-byte piece, the other
          // 6 carry the same moment into the next read.
          piece.bytes.erase(0, taken);
        }
        continue;
      }
      // A receiver that went away fails the read once what it sent is read.
      if (m_hungUp) return -1;
      if (Clock::now() >= expiry) break;
      // Releases the mutex while waiting, so Write() can get in. A wake-up without news just goes
      // round the loop again.
      m_changed.wait_until(lock, expiry);
    }
    return count;
  }

  const SimOptions m_options;
  // Shared with the port, so the flag stays valid if the port is destroyed before the device.
  const std::shared_ptr<std::atomic<bool>> m_held;
  SerialTimeouts m_timeouts{};
  ReadArrivals m_arrivals;

  // Guards the queue, its byte count and the two flags below. The timeouts and arrival times are
  // used without it, so SetTimeouts() must not overlap a Read().
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Piece> m_pending;
  std::size_t m_pendingBytes = 0;
  bool m_hungUp = false;
  bool m_woken = false;

  std::unique_ptr<SimulatedReceiver> m_receiver;
};

}  // namespace

SimulatedSerialPort::SimulatedSerialPort(SimOptions options, std::string name)
    : m_options(std::move(options)), m_name(std::move(name)) {}

SerialOpenResult SimulatedSerialPort::Open() {
  // The exchange tests and claims in one step: of two simultaneous calls, only one finds the flag
  // clear. The device's destructor releases it.
  if (m_held->exchange(true)) return {nullptr, m_name + ": held by this program already"};
  return {std::make_unique<SimulatedSerialDevice>(m_options, m_held), {}};
}

}  // namespace nmeasim
