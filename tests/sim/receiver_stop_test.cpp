// Stopping a simulated receiver while it paces bytes out. A stop that comes
// just as one of its byte waits ends is the case that once left the
// receiver's thread asleep for ever on Windows, and the demonstration hung
// joining it; hundreds of stops at scattered moments of a long write meet
// that moment many times over.
#include "sim/simulated_receiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

class CountingLine final : public nmeasim::ReceiverLine {
 public:
  void Write(std::string_view bytes) override {
    {
      const std::lock_guard lock(m_mutex);
      m_bytes += bytes.size();
    }
    m_wrote.notify_all();
  }
  void HangUp() override {}

  std::size_t Bytes() {
    const std::lock_guard lock(m_mutex);
    return m_bytes;
  }

  void WaitForTheFirstByte() {
    std::unique_lock lock(m_mutex);
    m_wrote.wait(lock, [this] { return m_bytes > 0; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wrote;
  std::size_t m_bytes = 0;
};

TEST(SimulatedReceiverStop, EndsTheThreadAtAnyMomentOfAWrite) {
  using namespace std::chrono;
  nmeasim::SimOptions options;
  options.baud = 115200;  // a byte wait ends about every 87 us
  options.faults.silent = true;
  std::size_t written = 0;
  for (int round = 0; round < 300; ++round) {
    CountingLine line;
    {
      nmeasim::SimulatedReceiver receiver(options, line);
      receiver.Start();
      receiver.WriteRaw(std::string(2000, 'x'));
      line.WaitForTheFirstByte();
      std::this_thread::sleep_for(microseconds(50 + (round * 37) % 900));
      receiver.Stop();
    }
    written += line.Bytes();
  }
  // The stops fell inside the writes, not after them.
  EXPECT_LT(written, 300u * 2000u);
}

}  // namespace
