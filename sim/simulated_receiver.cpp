/*
 * Turns the options into timed bursts on a serial line, all sent from one thread. Run picks the
 * next epoch boundary, lets SendRawUntil serve queued raw pieces until the burst's start, then has
 * NextBurst build the pieces and m_writer send them. Callers' threads share the raw queue, its
 * count and its flag with it under m_rawMutex, and reach it through m_stop, which cuts its waits
 * short. The burst count and the jitter generator carry on over a Stop and a new Start.
 */
#include "sim/simulated_receiver.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

namespace nmeasim {

using namespace std::chrono;

namespace {

int CheckedBaud(int baud) {
  if (baud < 1) throw std::invalid_argument("the baud rate must be positive, not " + std::to_string(baud));
  return baud;
}

}  // namespace

// Members are set up in the order the header declares them, so m_options must stay first: the
// others read it, `options` having been moved from.
SimulatedReceiver::SimulatedReceiver(SimOptions options, ReceiverLine& line)
    : m_options(std::move(options)),
      m_replay(m_options.replayFile.empty() ? std::vector<ReplayBurst>{} : ReadReplayFile(m_options.replayFile)),
      m_line(line),
      m_writer(m_line, CheckedBaud(m_options.baud), m_options.delivery, m_options.observer),
      m_generator(m_options),
      m_jitterRandom(m_options.jitterSeed) {}

SimulatedReceiver::~SimulatedReceiver() { Stop(); }

void SimulatedReceiver::Start() {
  if (m_thread.joinable()) throw std::logic_error("the simulator is already running");
  // Cleared before the thread exists: a request left by an earlier Stop would end Run at its first
  // check.
  m_stop.Clear();
  m_thread = std::thread([this] { Run(); });
}

void SimulatedReceiver::Stop() {
  if (!m_thread.joinable()) return;
  m_stop.Request();
  m_thread.join();
  {
    const std::lock_guard lock(m_rawMutex);
    m_rawStopped = true;
  }
  m_rawSent.notify_all();
}

void SimulatedReceiver::WriteRaw(std::string bytes) {
  {
    const std::lock_guard lock(m_rawMutex);
    m_rawPieces.push_back(std::move(bytes));
    ++m_rawUnsent;
  }
  // Called with m_rawMutex released: Notify takes the signal's lock, and SendRawUntil's wait takes
  // m_rawMutex while holding that lock, so nesting them here could deadlock.
  m_stop.Notify();
}

void SimulatedReceiver::WaitUntilRawSent() {
  std::unique_lock lock(m_rawMutex);
  m_rawSent.wait(lock, [this] { return m_rawUnsent == 0 || m_rawStopped; });
}

void SimulatedReceiver::Run() {
  const int hangUpAfter = m_options.faults.hangUpAfterSeconds;
  const system_clock::time_point hangUpAt = system_clock::now() + seconds(hangUpAfter);
  const nanoseconds epoch = nanoseconds(1s) / std::max(m_options.burstsPerSecond, 1);
  sys_time<nanoseconds> lastBoundary{};

  while (!m_stop.Requested()) {
    // The steady clock paces; the system clock only says where its epochs
    // begin. Never the same epoch twice, should the two disagree by a hair;
    // and an epoch that a burst overran comes next rather than being skipped.
    const system_clock::time_point systemNow = system_clock::now();
    sys_time<nanoseconds> boundary = floor<nanoseconds>(systemNow) - (systemNow.time_since_epoch() % epoch) + epoch;
    // With one-second epochs, a last boundary of 10 s and now at 11.3 s, the line above gives 12 s
    // and this one goes back to 11 s. From 12 s on, the missed epochs are dropped.
    if (lastBoundary + epoch < boundary && lastBoundary + 2 * epoch > systemNow) boundary = lastBoundary + epoch;
    boundary = std::max(boundary, lastBoundary + epoch);
    const steady_clock::time_point onBoundary =
        steady_clock::now() + duration_cast<steady_clock::duration>(boundary - systemNow);
    const steady_clock::time_point start = std::max(onBoundary + BurstDelay(), m_writer.LineFreeAt());
    lastBoundary = boundary;

    if (!SendRawUntil(start)) return;
    if (hangUpAfter > 0 && boundary >= hangUpAt) {
      m_line.HangUp();
      return;
    }
    const auto second = floor<seconds>(boundary);
    if (m_options.everySeconds > 1 && (boundary != second || second.time_since_epoch().count() % m_options.everySeconds != 0)) {
      continue;
    }
    const std::vector<std::string> burst = NextBurst(floor<milliseconds>(boundary));
    const SimFaults& faults = m_options.faults;
    const milliseconds pause(m_options.script.empty() ? faults.pauseMs : 0);
    // The pause falls after the first byte unless pauseAfterSentence is set, then after the first
    // k pieces, a NUL counting as one: 70 and 40 bytes with k = 2 give 110.
    std::size_t pauseAfterBytes = 1;
    if (faults.pauseAfterSentence > 0) {
      pauseAfterBytes = 0;
      for (std::size_t i = 0; i < burst.size() && i < static_cast<std::size_t>(faults.pauseAfterSentence); ++i) {
        pauseAfterBytes += burst[i].size();
      }
    }
    if (!m_writer.Send(burst, std::max(start, steady_clock::now()), pauseAfterBytes, pause, m_stop)) return;
  }
}

steady_clock::duration SimulatedReceiver::BurstDelay() {
  const long long jitter = m_options.jitter.count();
  const long long drawn =
      jitter > 0 ? std::uniform_int_distribution<long long>(-jitter, jitter)(m_jitterRandom) : 0;
  // An output delay of 20 ms with -35 ms drawn makes -15 ms, which becomes 0.
  return std::max(m_options.outputDelay + microseconds(drawn), microseconds(0));
}

bool SimulatedReceiver::SendRawUntil(steady_clock::time_point deadline) {
  for (;;) {
    // A piece still queued when the deadline has passed makes this true as well, so the queue is
    // emptied before the burst goes out.
    const bool arrived = m_stop.WaitUntil(deadline, [this] {
      const std::lock_guard lock(m_rawMutex);
      return !m_rawPieces.empty();
    });
    if (!arrived) return !m_stop.Requested();
    std::string piece;
    {
      const std::lock_guard lock(m_rawMutex);
      piece = std::move(m_rawPieces.front());
      m_rawPieces.pop_front();
    }
    const bool sent = m_writer.Send({piece}, steady_clock::now(), 0, milliseconds(0), m_stop);
    {
      const std::lock_guard lock(m_rawMutex);
      --m_rawUnsent;
      m_rawStopped = !sent;
    }
    m_rawSent.notify_all();
    if (!sent) return false;
  }
}

std::vector<std::string> SimulatedReceiver::NextBurst(sys_time<milliseconds> boundary) {
  if (m_options.faults.silent) return {};
  if (!m_options.script.empty()) {
    if (m_burstCount == m_options.script.size()) return {};
    return {m_options.script[m_burstCount++]};
  }

  const milliseconds step = m_options.burstsPerSecond > 1 ? milliseconds(1000 / m_options.burstsPerSecond)
                                                          : milliseconds(seconds(std::max(m_options.everySeconds, 1)));
  // With startUtc 12:00:00 and everySeconds 5, the third burst finds a count of 2 and reports
  // 12:00:10.
  const sys_time<milliseconds> reported =
      m_options.startUtc ? *m_options.startUtc + step * static_cast<milliseconds::rep>(m_burstCount) : boundary;
  std::vector<std::string> burst =
      m_replay.empty() ? m_generator.Next(reported) : m_replay[m_burstCount % m_replay.size()];
  ++m_burstCount;

  const auto nulAfter = static_cast<std::size_t>(std::max(m_options.faults.nulAfterSentence, 0));
  if (nulAfter > 0 && nulAfter <= burst.size()) {
    burst.insert(burst.begin() + static_cast<std::ptrdiff_t>(nulAfter), std::string(1, '\0'));
  }
  return burst;
}

}  // namespace nmeasim
