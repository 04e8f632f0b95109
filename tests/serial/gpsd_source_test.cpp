// The gpsd source against a real gpsd that relays a simulated receiver.
#include "platform/gpsd_source.h"

#include "platform/serial_timeouts.h"
#include "serial/port_choices.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "tests/serial/recording_window.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sleeping_thread.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr SerialTimeouts kPortTimeouts{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};
// Reads that end only by count, or by Wake() or failure, within any test's time.
constexpr SerialTimeouts kPatient{30s, 30s, 30s, 30s, 30s};
// What a link is told for a gpsd name (which ignores it) and for the
// simulator's own device.
const std::string kLine = "baud=9600 parity=N data=8 stop=1";

// A simulated receiver at 9600 baud, with everything it sent recorded. A
// burst fills about half of its second, so the silence after it stays far
// below the 1 s that ends a read, however late gpsd relays on a busy machine.
class RecordedReceiver {
 public:
  explicit RecordedReceiver(bool silent = false, std::optional<std::chrono::sys_seconds> startUtc = std::nullopt) {
    nmeasim::SimOptions options;
    options.baud = kBaud;
    options.faults.silent = silent;
    options.startUtc = startUtc;
    options.observer = [this](const std::string& piece, std::chrono::system_clock::time_point) {
      const std::lock_guard lock(m_sentMutex);
      m_sent += piece;
    };
    m_simulator = std::make_unique<nmeasim::Simulator>(options);
  }

  static constexpr int kBaud = 9600;

  const std::string& DevicePath() const { return m_simulator->DevicePath(); }
  void Start() { m_simulator->Start(); }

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

 private:
  std::mutex m_sentMutex;
  std::string m_sent;
  std::unique_ptr<nmeasim::Simulator> m_simulator;  // after what its observer writes to
};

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

// One recorded receiver behind a gpsd of the test's own.
class GpsdSourceTest : public ::testing::Test {
 protected:
  void StartReceiver(bool silent = false) {
    m_receiver = std::make_unique<RecordedReceiver>(silent);
    m_gpsd = std::make_unique<PrivateGpsd>(m_receiver->DevicePath(), RecordedReceiver::kBaud);
    m_receiver->Start();
    if (!silent) m_gpsd->WaitUntilRelaying();
  }

  std::string Sent() { return m_receiver->Sent(); }
  bool WasSent(const std::string& text) { return m_receiver->WasSent(text); }

  std::unique_ptr<RecordedReceiver> m_receiver;
  std::unique_ptr<PrivateGpsd> m_gpsd;
};

std::unique_ptr<SerialDevice> Open(const std::string& name, const SerialTimeouts& timeouts) {
  SerialOpenResult opened = OpenGpsdSource(name);
  EXPECT_NE(opened.device, nullptr) << opened.failure;
  auto source = std::move(opened.device);
  if (!source) return nullptr;
  EXPECT_TRUE(source->SetTimeouts(timeouts));
  source->Purge();
  return source;
}

TEST_F(GpsdSourceTest, ReadsTheReceiversOwnBytesInPiecesByThePortsRule) {
  StartReceiver();
  auto source = Open(m_gpsd->Address(), kPortTimeouts);
  ASSERT_NE(source, nullptr);
  // Line settings are gpsd's business: any text is taken and changes nothing.
  // The speed gpsd set up says nothing of the pace of a pseudo-terminal, a
  // receiver behind socat or a replay: none is passed on.
  EXPECT_TRUE(source->Configure(LineParams{}));
  EXPECT_TRUE(source->IsRelay());
  EXPECT_EQ(source->RelayedLine(), std::nullopt);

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
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ClosePort();
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->sentence.starts_with("$GPZDA,")) << found->sentence;
  EXPECT_TRUE(WasSent(found->sentence + "\r\n")) << found->sentence;
  // Taken from the median of the bursts compared, within a few seconds.
  EXPECT_LT(Clock::now() - found->timing.secondBegan, 4000ms);
  // gpsd relays each line when it has it whole: dated back at the pace the
  // lines themselves show (gpsd's speed for a pseudo-terminal is no pace),
  // the lines give the burst's start.
  EXPECT_EQ(found->timing.basis, TimingBasis::BurstStart);

  StartMonitorRead(m_gpsd->Address() + m_receiver->DevicePath(), line, 512, &window);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetBytesReceived(), 512);
  EXPECT_TRUE(WasSent(GetReceivedText()));
  ClosePort();
}

// Two receivers behind one gpsd, the second 4.5 hours ahead of the first:
// a read that took sentences of both would hold both times.
class TwoReceiversTest : public ::testing::Test {
 protected:
  TwoReceiversTest()
      : m_gpsd(std::vector{m_onTime.DevicePath(), m_ahead.DevicePath()}, RecordedReceiver::kBaud) {
    m_onTime.Start();
    m_ahead.Start();
    m_gpsd.WaitUntilRelaying(m_onTime.DevicePath());
    m_gpsd.WaitUntilRelaying(m_ahead.DevicePath());
  }

  std::string NameOf(const RecordedReceiver& receiver) const { return m_gpsd.Address() + receiver.DevicePath(); }

  // The receiver that `choice` says was read, after checking that it names
  // one of the two and the other as the other.
  RecordedReceiver& Chosen(const ReceiverChoice& choice) {
    EXPECT_EQ(choice.relay, "gpsd at 127.0.0.1:" + std::to_string(m_gpsd.Port()));
    const bool onTime = choice.chosen == NameOf(m_onTime);
    EXPECT_TRUE(onTime || choice.chosen == NameOf(m_ahead)) << choice.chosen;
    EXPECT_EQ(choice.others, std::vector{NameOf(onTime ? m_ahead : m_onTime)});
    return onTime ? m_onTime : m_ahead;
  }

  RecordedReceiver m_onTime;
  RecordedReceiver m_ahead{false, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() + 4h + 30min)};
  PrivateGpsd m_gpsd;
};

TEST_F(TwoReceiversTest, ANameWithoutADeviceSticksToTheFirstReceiverThatSends) {
  auto source = Open(m_gpsd.Address(), kPortTimeouts);
  ASSERT_NE(source, nullptr);
  // Nothing is known of the receiver before one has sent.
  EXPECT_FALSE(source->ChosenReceiver().has_value());
  EXPECT_EQ(source->RelayedLine(), std::nullopt);

  // Three reads of some two bursts each, one stream of one receiver's bytes.
  std::string read;
  for (int chunk = 0; chunk < 3; ++chunk) {
    std::string buffer(1024, '\0');
    const int count = source->Read(buffer.data(), 1024);
    ASSERT_GT(count, 0);
    read += buffer.substr(0, static_cast<std::size_t>(count));
  }
  const std::optional<ReceiverChoice> choice = source->ChosenReceiver();
  ASSERT_TRUE(choice.has_value());
  EXPECT_TRUE(Chosen(*choice).WasSent(read)) << read;
  // Both receivers are pseudo-terminals, whose speed is no pace.
  EXPECT_EQ(source->RelayedLine(), std::nullopt);
  source.reset();

  // The link's synchronisation takes its sentence from the one it reads,
  // and says which that was.
  RecordingWindow window;
  ASSERT_EQ(StartSyncRead("$GPRMC", m_gpsd.Address(), kLine, &window), 1);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_SYNC_FOUND);
  const std::optional<FoundBurst> taken = TakeFoundBurst();
  ClosePort();
  ASSERT_TRUE(taken);
  const std::string found = taken->sentence;
  ASSERT_TRUE(GetReceiverChoice().has_value());
  EXPECT_TRUE(Chosen(*GetReceiverChoice()).WasSent(found + "\r\n")) << found;

  // A named receiver is read alone, with no choice to tell of.
  StartMonitorRead(NameOf(m_ahead), kLine, 1024, &window);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  EXPECT_TRUE(m_ahead.WasSent(GetReceivedText()));
  EXPECT_FALSE(GetReceiverChoice().has_value());
  ClosePort();
}

// The gpsd on this computer, as an open asks it, is one of the test's own
// for the object's life.
class ThisComputersGpsd {
 public:
  explicit ThisComputersGpsd(const std::string& address) : m_previous(EnvironmentValue(kOfferedGpsdVariable)) {
    setenv(kOfferedGpsdVariable, address.c_str(), 1);
  }
  ~ThisComputersGpsd() { RestoreEnvironment(kOfferedGpsdVariable, m_previous); }
  ThisComputersGpsd(const ThisComputersGpsd&) = delete;
  ThisComputersGpsd& operator=(const ThisComputersGpsd&) = delete;

 private:
  std::optional<std::string> m_previous;
};

// gpsd runs as an account of its own, whose open files another user cannot
// see; only gpsd's list tells. Without -n gpsd has not even opened the
// device yet, and would as soon as a client of its watched.
TEST(GpsdOwnDevice, AnOpenRefusesADeviceThisComputersGpsdListsAndNamesTheWayThroughGpsd) {
  for (const bool opensAtOnce : {true, false}) {
    RecordedReceiver listed;
    RecordedReceiver unlisted;
    PrivateGpsd gpsd(std::vector{listed.DevicePath()}, RecordedReceiver::kBaud, opensAtOnce);
    const ThisComputersGpsd local(gpsd.Address());
    listed.Start();
    unlisted.Start();
    // The device by another of its names, as /dev/serial/by-id/ gives one.
    const std::filesystem::path directory = MakeTempDirectory("meridane-by-id");
    const std::filesystem::path byId = directory / "usb-u-blox_GNSS_receiver-if00";
    std::filesystem::create_symlink(listed.DevicePath(), byId);

    const std::string gpsdsName = gpsd.Address() + listed.DevicePath();
    RecordingWindow window;
    for (const std::string& name : {listed.DevicePath(), byId.string()}) {
      StartMonitorRead(name, kLine, 512, &window);
      EXPECT_EQ(GetPortFailure(), "gpsd is using " + listed.DevicePath() + ": use " + gpsdsName)
          << name << (opensAtOnce ? ", gpsd -n" : "");
      ClosePort();
    }
    // A device that gpsd does not list opens as ever.
    StartMonitorRead(unlisted.DevicePath(), kLine, 512, &window);
    ASSERT_EQ(GetPortFailure(), std::nullopt);
    EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
    EXPECT_TRUE(unlisted.WasSent(GetReceivedText()));
    ClosePort();
    // The name offered reads the receiver. (gpsd started by root without -n
    // opens the device as its unprivileged account, which may not open a
    // pseudo-terminal of root's.)
    if (opensAtOnce) {
      gpsd.WaitUntilRelaying();
      StartMonitorRead(gpsdsName, kLine, 512, &window);
      ASSERT_EQ(GetPortFailure(), std::nullopt);
      EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
      EXPECT_TRUE(listed.WasSent(GetReceivedText()));
      ClosePort();
    }
    std::filesystem::remove_all(directory);
  }
}

TEST(GpsdOwnDevice, AListenerThatNeverAnswersKeepsNoPortFromOpening) {
  RecordedReceiver receiver;
  const MuteListener mute;
  const ThisComputersGpsd local("gpsd://127.0.0.1:" + std::to_string(mute.Port()));
  receiver.Start();
  RecordingWindow window;
  StartMonitorRead(receiver.DevicePath(), kLine, 512, &window);
  ASSERT_EQ(GetPortFailure(), std::nullopt);
  EXPECT_EQ(window.WaitForMessage(), WM_PORT_MONITOR_DONE);
  ClosePort();
}

}  // namespace
