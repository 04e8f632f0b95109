// The serial link and the clock setter on real COM ports, with the receiver
// simulator behind them (test_com_ports.h). The clock set is the simulated one.
#include "platform/simulated_clock.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sync/sync_result.h"
#include "sync/time_sync.h"
#include "tests/serial/recording_window.h"
#include "tests/win32/test_com_ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

constexpr char kLine[] = "baud=9600 parity=N data=8 stop=1";

// Each test gets its own simulated clock and window, while the ports come from the environment and
// are shared by all tests.
class SerialLinkOnComPort : public testing::Test {
 protected:
  void SetUp() override {
    const TestComPorts ports = RequireTestComPorts();
    // A fatal failure inside a called function returns only from that function, so without this
    // check SetUp would go on with empty port names.
    ASSERT_FALSE(HasFailure());
    m_talking = ports.talking;
    m_silent = ports.silent;
    InstallClockBackend(&m_clock);
  }
  void TearDown() override {
    // Closed first, while the window that the reader posts to and the installed clock both still
    // exist.
    ClosePort();
    InstallClockBackend(nullptr);
  }

  std::string m_talking;
  std::string m_silent;
  // SYSTEMTIME puts the day of the week before the day: Thursday, 6 June 2024, 15:12:00.000.
  CSimulatedClock m_clock{SYSTEMTIME{2024, 6, 4, 6, 15, 12, 0, 0}};
  RecordingWindow m_window;
};

TEST_F(SerialLinkOnComPort, AMonitorReadDeliversTheReceiversSentences) {
  // With start and stop bits a byte takes ten bits, so 9600 baud carries 960 bytes a second and
  // 600 bytes need at least 0.625 s.
  StartMonitorRead(m_talking, kLine, 600, &m_window);
  ASSERT_EQ(m_window.WaitForMessage(15s), WM_PORT_MONITOR_DONE);
  EXPECT_EQ(GetBytesReceived(), 600);
  EXPECT_NE(GetReceivedText().find("$GPRMC,"), std::string::npos) << GetReceivedText();
  EXPECT_EQ(GetPortFailure(), std::nullopt);
}

// The receiver reports the computer's clock, so the simulated clock, years
// behind, is set to within about a second of it.
TEST_F(SerialLinkOnComPort, ASynchronisationSetsTheClockFromTheReceiversSentence) {
  CTimeSync timeSync;
  ASSERT_EQ(StartSyncRead("$GPZDA", m_talking, kLine, &m_window), 1);
  ASSERT_EQ(m_window.WaitForMessage(20s), WM_PORT_SYNC_FOUND);
  const std::optional<FoundBurst> found = TakeFoundBurst();
  ClosePort();
  ASSERT_TRUE(found);
  EXPECT_EQ(timeSync.Synchronize(*found, ZDA_PC_ZONE, false, 0), SYNC_OK) << found->sentence;
  // Fatal, because front() below needs an element.
  ASSERT_EQ(m_clock.AcceptedSettings().size(), 1u);
  const auto offBy = ToClockMoment(m_clock.AcceptedSettings().front()) - time_point_cast<milliseconds>(system_clock::now());
  // The difference is negative when the set clock lags, so its size is compared.
  EXPECT_LT(abs(offBy), 2s) << found->sentence;
}

TEST_F(SerialLinkOnComPort, ClosingEndsAReadOnASilentPortWithoutAMessage) {
  StartMonitorRead(m_silent, kLine, 100, &m_window);
  // Lets the read get under way, so that ClosePort has a waiting reader to end.
  std::this_thread::sleep_for(300ms);
  const auto before = steady_clock::now();
  ClosePort();
  EXPECT_LT(steady_clock::now() - before, 3s);
  EXPECT_EQ(m_window.WaitForMessage(1500ms), std::nullopt) << "a stopped reader posts nothing";
}

TEST_F(SerialLinkOnComPort, APortThatCannotBeOpenedSaysWhyAndTheNextStartTriesAgain) {
  // The result is 1 here too, so only GetPortFailure tells that the port did not open.
  EXPECT_EQ(StartSyncRead("$GPZDA", "COM99", kLine, &m_window), 1);
  EXPECT_EQ(GetPortFailure(), "COM99: no such port");
  EXPECT_EQ(m_window.WaitForMessage(500ms), std::nullopt);

  // Started with no ClosePort in between: the failed start must not block this one.
  StartMonitorRead(m_talking, kLine, 100, &m_window);
  EXPECT_EQ(m_window.WaitForMessage(15s), WM_PORT_MONITOR_DONE);
}

}  // namespace
