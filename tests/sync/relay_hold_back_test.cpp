// A synchronisation through a relay of whole lines (gpsd) whose receiver's
// port holds its bytes back, as a USB adapter's latency timer does: the
// lines show only when the group that ended each one came, so the clock may
// be set late by up to the hold-back, and the result says so. gpsd reads
// such a port only on a machine with the adapter, so the relay here is the
// in-process simulated receiver seen as a relay that names its line and
// its port's hold-back.
#include "platform/read_arrivals.h"
#include "platform/serial_device.h"
#include "report/result_texts.h"
#include "serial/port_map.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sim/simulated_serial_device.h"
#include "sync/time_sync.h"
#include "framework/message_target.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {

using std::chrono::milliseconds;

// Passes the simulated port's bytes on as gpsd does: each line whole, when
// its LF has come, with that moment.
class RelayOfSimulatedPort final : public SerialDevice {
 public:
  RelayOfSimulatedPort(std::unique_ptr<SerialDevice> port, std::optional<milliseconds> holdBack)
      : m_port(std::move(port)), m_holdBack(holdBack) {}

  bool SetTimeouts(const SerialTimeouts& timeouts) override { return m_port->SetTimeouts(timeouts); }
  bool Configure(const LineParams& line) override { return m_port->Configure(line); }
  void Purge() override {
    m_port->Purge();
    m_held.clear();
  }
  int Read(char* buffer, int size) override {
    m_arrivals.Clear();
    int count = 0;
    std::string read(static_cast<std::size_t>(size), '\0');
    while (count == 0) {
      const int got = m_port->Read(read.data(), size);
      if (got < 0) return m_arrivals.Finish(-1);
      if (got == 0) break;
      for (int i = 0; i < got; ++i) {
        m_held += read[static_cast<std::size_t>(i)];
        if (read[static_cast<std::size_t>(i)] != '\n') continue;
        // A whole line goes on; what the read has no room for waits.
        const auto at = *m_port->ArrivalTime(i);
        if (count + static_cast<int>(m_held.size()) > size) break;
        m_held.copy(buffer + count, m_held.size());
        count += static_cast<int>(m_held.size());
        m_arrivals.Add(count, at);
        m_held.clear();
      }
    }
    return m_arrivals.Finish(count);
  }
  int ReceivedBeforeFailure() const override { return m_arrivals.ReceivedBeforeFailure(); }
  std::optional<std::chrono::steady_clock::time_point> ArrivalTime(int offset) const override {
    return m_arrivals.At(offset);
  }
  std::optional<milliseconds> HandOverLatency() const override { return m_holdBack; }
  bool IsRelay() const override { return true; }
  std::optional<LineParams> RelayedLine() const override {
    return LineParams{4800, Parity::None, 8, StopBits::One};
  }
  void Wake() override { m_port->Wake(); }

 private:
  std::unique_ptr<SerialDevice> m_port;
  std::optional<milliseconds> m_holdBack;
  std::string m_held;
  ReadArrivals m_arrivals;
};

// The window the link reports to: keeps the first message that ends the
// run.
class CFirstMessage : public CMessageTarget {
 public:
  void PostMessage(UINT message, WPARAM, LPARAM) override {
    if (message == WM_PORT_PROGRESS) return;
    {
      const std::lock_guard lock(m_mutex);
      if (m_message == 0) m_message = message;
    }
    m_posted.notify_one();
  }
  // 0 when none comes in time.
  UINT Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_posted.wait_for(lock, timeout, [this] { return m_message != 0; });
    return m_message;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  UINT m_message = 0;
};

nmeasim::SimOptions ReceiverAt4800() {
  nmeasim::SimOptions options;
  options.baud = 4800;
  options.kinds = nmeasim::RmcFirstOrder();
  return options;
}

TEST(SyncThroughARelay, SaysHowLateTheClockMayBeWhereTheReceiversPortHoldsBytesBack) {
  struct Case {
    std::optional<milliseconds> holdBack;
    std::optional<milliseconds> mayBeLateBy;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{milliseconds(1), std::nullopt},
                        Case{milliseconds(16), milliseconds(16)}}) {
    SCOPED_TRACE(c.holdBack ? c.holdBack->count() : -1);
    nmeasim::SimulatedSerialPort receiver(ReceiverAt4800(), "simulated receiver");
    const CRunPortMapping mapping("COM7", "gpsd://localhost", [&receiver, &c]() -> SerialOpenResult {
      SerialOpenResult opened = receiver.Open();
      if (!opened.device) return opened;
      return {std::make_unique<RelayOfSimulatedPort>(std::move(opened.device), c.holdBack), {}};
    });
    CFirstMessage window;
    ASSERT_EQ(StartSyncRead("$GPRMC", "COM7", "baud=4800 parity=N data=8 stop=1", &window), 1);
    ASSERT_EQ(window.Wait(std::chrono::seconds(10)), WM_PORT_SYNC_FOUND);
    const std::optional<FoundBurst> found = TakeFoundBurst();
    ClosePort();
    ASSERT_TRUE(found);
    CTimeSync timeSync;
    const int result = timeSync.Synchronize(*found, ZDA_PC_ZONE, false, 0);

    EXPECT_EQ(result, SYNC_OK);
    EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);
    EXPECT_EQ(timeSync.GetMayBeLateBy(), c.mayBeLateBy);
    if (c.mayBeLateBy) {
      EXPECT_EQ(timeSync.GetTimingNote(), std::string(kRelayHeldBackNote) + "16 ms.");
      EXPECT_EQ(StatusWithLateness("Synchronization OK.", timeSync.GetMayBeLateBy()),
                "Synchronization OK. May be set late by up to 16 ms.");
    } else {
      EXPECT_EQ(timeSync.GetTimingNote(), "");
    }
  }
}

}  // namespace
