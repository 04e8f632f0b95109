// The gpsd source against a real gpsd that relays a simulated receiver.
#include "platform/gpsd_source.h"

#include "platform/serial_timeouts.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "tests/serial/recording_window.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/sleeping_thread.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr SerialTimeouts kPortTimeouts{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};
// Reads that end only by count, or by Wake() or failure, within any test's time.
constexpr SerialTimeouts kPatient{30s, 30s, 30s, 30s, 30s};

// A simulated receiver at 9600 baud behind a gpsd of the test's own, with
// everything the receiver sent recorded. A burst fills about half of its
// second, so the silence after it stays far below the 1 s that ends a read,
// however late gpsd relays on a busy machine.
class GpsdSourceTest : public ::testing::Test {
 protected:
  void StartReceiver(bool silent = false) {
    nmeasim::SimOptions options;
    options.baud = 9600;
    options.faults.silent = silent;
    options.observer = [this](const std::string& piece, std::chrono::system_clock::time_point) {
      const std::lock_guard lock(m_sentMutex);
      m_sent += piece;
    };
    m_receiver = std::make_unique<nmeasim::Simulator>(options);
    m_gpsd = std::make_unique<PrivateGpsd>(m_receiver->DevicePath(), options.baud);
    m_receiver->Start();
    if (!silent) m_gpsd->WaitUntilRelaying();
  }

  std::unique_ptr<SerialDevice> Open(const std::string& name, const SerialTimeouts& timeouts) {
    SerialOpenResult opened = OpenGpsdSource(name);
    EXPECT_NE(opened.device, nullptr) << opened.failure;
    auto source = std::move(opened.device);
    if (!source) return nullptr;
    EXPECT_TRUE(source->SetTimeouts(timeouts));
    source->Purge();
    return source;
  }

  std::string Sent() {
    const std::lock_guard lock(m_sentMutex);
    return m_sent;
  }
  // Whether the receiver sent `text` whole. The simulator records a piece
  // after writing it, so gpsd may relay the last bytes before the record
  // holds them: the record is given a moment to catch up.
  bool WasSent(const std::string& text) {
    const auto recorded = Clock::now() + 2s;
    while (Sent().find(text) == std::string::npos) {
      if (Clock::now() > recorded) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  std::mutex m_sentMutex;
  std::string m_sent;
  std::unique_ptr<nmeasim::Simulator> m_receiver;
  std::unique_ptr<PrivateGpsd> m_gpsd;
};

TEST_F(GpsdSourceTest, ReadsTheReceiversOwnBytesInPiecesByThePortsRule) {
  StartReceiver();
  auto source = Open(m_gpsd->Address(), kPortTimeouts);
  ASSERT_NE(source, nullptr);
  // Line settings are gpsd's business: any text is taken and changes nothing;
  // gpsd says which it set up.
  EXPECT_TRUE(source->Configure(LineParams{}));
  EXPECT_TRUE(source->IsRelay());
  EXPECT_EQ(source->RelayedLine(), (LineParams{9600, Parity::None, 8, std::nullopt}));

  // A burst is some 450 bytes, so a read of 1024 bytes ends by its count, in
  // the third burst.
  std::string buffer(1024, '\0');
  const auto before = Clock::now();
  ASSERT_EQ(source->Read(buffer.data(), 1024), 1024) << Sent();
  const auto after = Clock::now();

  // Everything read is the receiver's, in order, with no gpsd reply in it.
  EXPECT_TRUE(WasSent(buffer)) << buffer;
  EXPECT_EQ(buffer.find('{'), std::string::npos);

  // Each byte has the moment its piece came, within the read and in order;
  // gpsd relays sentence by sentence, so there are several pieces.
  std::vector<Clock::time_point> moments;
  for (int offset = 0; offset < 1024; ++offset) {
    const auto at = source->ArrivalTime(offset);
    ASSERT_TRUE(at.has_value()) << offset;
    ASSERT_TRUE(*at >= before && *at <= after) << offset;
    if (!moments.empty()) {
      ASSERT_GE(*at, moments.back()) << offset;
    }
    if (moments.empty() || *at != moments.back()) moments.push_back(*at);
  }
  EXPECT_GE(moments.size(), 3u);
  EXPECT_EQ(source->ArrivalTime(1024), std::nullopt);
}

TEST_F(GpsdSourceTest, WakeEndsAWaitingReadAndEveryLaterOne) {
  StartReceiver(/*silent=*/true);
  auto source = Open(m_gpsd->Address(), kPatient);
  ASSERT_NE(source, nullptr);
  std::promise<int> reader;
  auto reading = std::async(std::launch::async, [&] {
    reader.set_value(KernelThreadId());
    char buffer[256];
    return source->Read(buffer, 256);
  });
  ASSERT_TRUE(WaitUntilAsleep(reader.get_future().get(), 10s)) << "the read never waited";
  source->Wake();
  ASSERT_EQ(reading.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reading.get(), -1);
  char buffer[16];
  EXPECT_EQ(source->Read(buffer, 16), -1);
  EXPECT_EQ(source->ArrivalTime(0), std::nullopt);
}

TEST_F(GpsdSourceTest, AGpsdThatStopsMidReadFailsThatReadAndEveryLaterOne) {
  StartReceiver();
  auto source = Open(m_gpsd->Address(), kPatient);
  ASSERT_NE(source, nullptr);
  auto reading = std::async(std::launch::async, [&] {
    std::string buffer(64 * 1024, '\0');
    return source->Read(buffer.data(), static_cast<int>(buffer.size()));
  });
  ASSERT_EQ(reading.wait_for(1500ms), std::future_status::timeout);
  m_gpsd->Stop();
  ASSERT_EQ(reading.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reading.get(), -1);
  char buffer[16];
  EXPECT_EQ(source->Read(buffer, 16), -1);
}

// A listener that takes connections and never says a word.
class MuteListener {
 public:
  MuteListener() : m_fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), size);
    listen(m_fd, 4);
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  ~MuteListener() { close(m_fd); }
  MuteListener(const MuteListener&) = delete;
  MuteListener& operator=(const MuteListener&) = delete;

  std::uint16_t Port() const { return m_port; }

 private:
  int m_fd;
  std::uint16_t m_port = 0;
};

TEST_F(GpsdSourceTest, OpenFailsWithTheReasonAndWithinItsLimit) {
  StartReceiver(/*silent=*/true);
  const PrivateGpsd noReceiver("");
  const MuteListener mute;
  const std::string refused = "gpsd://127.0.0.1:" + std::to_string(FreeLocalPort());
  const std::string muteName = "gpsd://127.0.0.1:" + std::to_string(mute.Port());
  const struct {
    std::string name;
    std::string failure;
  } cases[] = {
      {refused, "gpsd at 127.0.0.1:" + refused.substr(refused.rfind(':') + 1) +
                    ": connection refused; is gpsd running there?"},
      {m_gpsd->Address() + "/dev/meridane-no-receiver",
       "gpsd at 127.0.0.1:" + std::to_string(m_gpsd->Port()) +
           ": gpsd refused: No such device as /dev/meridane-no-receiver"},
      {noReceiver.Address(), "gpsd at 127.0.0.1:" + std::to_string(noReceiver.Port()) + ": gpsd has no receiver"},
      {muteName, "gpsd at 127.0.0.1:" + std::to_string(mute.Port()) + ": no answer from gpsd in time"},
      {"gpsd://127.0.0.1:80:80", "gpsd://127.0.0.1:80:80: not a gpsd address; write gpsd://HOST:PORT or "
                                 "gpsd://HOST:PORT/DEVICE"},
  };
  for (const auto& c : cases) {
    const auto opening = Clock::now();
    const SerialOpenResult opened = OpenGpsdSource(c.name);
    EXPECT_LT(Clock::now() - opening, kGpsdOpenLimit + 1s) << c.name;
    EXPECT_EQ(opened.device, nullptr) << c.name;
    EXPECT_EQ(opened.failure, c.failure);
  }
  // The receiver's own gpsd still serves it.
  EXPECT_NE(Open(m_gpsd->Address() + m_receiver->DevicePath(), kPortTimeouts), nullptr);
}

TEST_F(GpsdSourceTest, TheLinkSynchronisesAndCapturesThroughGpsd) {
  StartReceiver();
  RecordingWindow window;
  const std::string line = "baud=4800 parity=N data=8 stop=1";
  ASSERT_EQ(StartSyncRead("$GPZDA", m_gpsd->Address(), line, &window), 1);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  const std::string found = GetFoundSentence();
  EXPECT_TRUE(found.starts_with("$GPZDA,")) << found;
  EXPECT_TRUE(WasSent(found + "\r\n")) << found;
  // Taken from the least delayed of the bursts compared, within a few seconds.
  EXPECT_LT(GetFoundSentenceAge(), 4000ms);
  // gpsd relays each line when it has it whole: dated back at the pace of
  // the line gpsd reports (not the settings given, which are gpsd's
  // business), the lines give the burst's start.
  ASSERT_TRUE(GetFoundSentenceTiming());
  EXPECT_EQ(GetFoundSentenceTiming()->basis, TimingBasis::BurstStart);
  ClosePort();

  StartMonitorRead(m_gpsd->Address() + m_receiver->DevicePath(), line, 512, &window);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetBytesReceived(), 512);
  EXPECT_TRUE(WasSent(GetReceivedText()));
  ClosePort();
}

}  // namespace
