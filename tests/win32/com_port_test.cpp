// The serial device on a real COM port. scripts/windows-tests runs the
// receiver simulator on pseudo-terminals and maps two COM ports to them in
// Wine's registry (test_com_ports.h).
#include "platform/port_names.h"
#include "platform/serial_device.h"
#include "platform/serial_device_list.h"
#include "tests/win32/running_on_wine.h"
#include "tests/win32/test_com_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The port's device, opened and set up as the serial link does.
std::unique_ptr<SerialDevice> OpenConfigured(const std::string& portName, const SerialTimeouts& timeouts) {
  const std::optional<std::string> device = ResolvePortName(portName, nullptr);
  if (!device) return nullptr;
  std::unique_ptr<SerialDevice> port = OpenSerialDevice(*device).device;
  if (port == nullptr) return nullptr;
  const std::optional<LineParams> params = ParseLineParams("baud=9600 parity=N data=8 stop=1");
  if (!params || !port->SetTimeouts(timeouts) || !port->Configure(*params)) return nullptr;
  port->Purge();
  return port;
}

class ComPort : public testing::Test {
 protected:
  void SetUp() override {
    const TestComPorts ports = RequireTestComPorts();
    ASSERT_FALSE(HasFailure());
    m_talking = ports.talking;
    m_silent = ports.silent;
  }

  std::string m_talking;
  std::string m_silent;
};

constexpr SerialTimeouts kLinkTimeouts{1000ms, 1000ms, 1000ms, 1000ms, 1000ms};

TEST(PortNames, GoToWindowsAsTheyAreInTheDeviceNamespace) {
  EXPECT_EQ(ResolvePortName("COM1", nullptr), R"(\\.\COM1)");
  EXPECT_EQ(ResolvePortName("COM10", nullptr), R"(\\.\COM10)");
  EXPECT_EQ(ResolvePortName(R"(\\.\COM3)", nullptr), R"(\\.\COM3)");
  EXPECT_EQ(ResolvePortName("", nullptr), std::nullopt);
  // The user's map is a Linux affair.
  EXPECT_EQ(ResolvePortName("COM2", [](const std::string&) { return std::string("/dev/ttyUSB0"); }), R"(\\.\COM2)");
  SetUserPortMap([](const std::string&) { return std::string("/dev/ttyUSB0"); });
  EXPECT_EQ(ResolvePortName("COM2"), R"(\\.\COM2)");
  SetUserPortMap({});
}

TEST(OpenSerialDevice, SaysWhyThereIsNoDevice) {
  const SerialOpenResult missing = OpenSerialDevice(R"(\\.\COM99)");
  EXPECT_EQ(missing.device, nullptr);
  EXPECT_EQ(missing.failure, "COM99: no such port");
  const SerialOpenResult notSerial = OpenSerialDevice(R"(\\.\NUL)");
  EXPECT_EQ(notSerial.device, nullptr);
  EXPECT_EQ(notSerial.failure, "NUL: not a serial device");
}

// COM12 (the silent receiver's) lies past the sixteen the window always
// offers, as USB adapters' ports often do.
TEST_F(ComPort, ThePortsPresentAreListedInTheOrderOfTheirNumbers) {
  const std::vector<std::string> ports = ListSerialDevices();
  const auto talking = std::ranges::find(ports, m_talking);
  const auto silent = std::ranges::find(ports, m_silent);
  ASSERT_NE(talking, ports.end()) << m_talking;
  ASSERT_NE(silent, ports.end()) << m_silent;
  EXPECT_LT(talking, silent) << m_talking << " comes before " << m_silent << " by number, not by text";
  for (const std::string& port : ports) EXPECT_TRUE(port.starts_with("COM")) << port;
}

TEST_F(ComPort, ReadsTheReceiversSentencesWithTheirArrival) {
  const std::unique_ptr<SerialDevice> port = OpenConfigured(m_talking, kLinkTimeouts);
  ASSERT_NE(port, nullptr) << m_talking;
  std::vector<char> buffer(256);
  const auto before = std::chrono::steady_clock::now();
  const int count = port->Read(buffer.data(), static_cast<int>(buffer.size()));
  const auto after = std::chrono::steady_clock::now();
  ASSERT_GT(count, 0);
  const std::string text(buffer.data(), static_cast<std::size_t>(count));
  EXPECT_NE(text.find("$GP"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n"), std::string::npos) << text;

  const auto last = port->ArrivalTime(count - 1);
  ASSERT_TRUE(last.has_value());
  EXPECT_GE(*last, before);
  EXPECT_LE(*last, after);
  EXPECT_LE(*port->ArrivalTime(0), *last);
  EXPECT_EQ(port->ArrivalTime(count), std::nullopt);
  EXPECT_EQ(port->ArrivalTime(-1), std::nullopt);
}

// The receiver sends a burst each second: a read that asks for far more ends
// once the burst is over and the line stays quiet longer than the interval,
// and delivers the whole burst.
TEST_F(ComPort, ReadEndsByTheIntervalWithTheBytesThatCame) {
  const std::unique_ptr<SerialDevice> port = OpenConfigured(m_talking, {100ms, 0ms, 5000ms, 0ms, 0ms});
  ASSERT_NE(port, nullptr) << m_talking;
  std::vector<char> buffer(100000);
  const int count = port->Read(buffer.data(), static_cast<int>(buffer.size()));
  ASSERT_GT(count, 0) << "on " << SystemName();
  ASSERT_LT(count, static_cast<int>(buffer.size()));
  const std::string text(buffer.data(), static_cast<std::size_t>(count));
  EXPECT_TRUE(text.ends_with("\r\n")) << text;
  EXPECT_TRUE(port->ArrivalTime(count - 1).has_value());
}

// Bytes are dated as they come, not when the read ends: over a read of
// several bursts, the silence between two shows as a jump in the arrival
// times from a burst's last line end to the next burst's first '$', and the
// bytes of one burst (a tenth of a second at 9600 baud) keep near times.
TEST_F(ComPort, EachBurstIsDatedAsItArrives) {
  const std::unique_ptr<SerialDevice> port = OpenConfigured(m_talking, {1500ms, 0ms, 2500ms, 0ms, 0ms});
  ASSERT_NE(port, nullptr) << m_talking;
  std::vector<char> buffer(100000);
  const int count = port->Read(buffer.data(), static_cast<int>(buffer.size()));
  ASSERT_GT(count, 0) << "on " << SystemName();
  int silences = 0;
  for (int i = 1; i < count; ++i) {
    const auto gap = *port->ArrivalTime(i) - *port->ArrivalTime(i - 1);
    if (gap < 500ms) continue;
    ++silences;
    EXPECT_EQ(buffer[static_cast<std::size_t>(i - 1)], '\n') << "at " << i;
    EXPECT_EQ(buffer[static_cast<std::size_t>(i)], '$') << "at " << i;
  }
  EXPECT_GE(silences, 1) << std::string(buffer.data(), static_cast<std::size_t>(count));
}

// A silent line ends the read by its total timeout, with nothing.
TEST_F(ComPort, ReadOnASilentLineEndsByTheTimeoutsWithNothing) {
  const std::unique_ptr<SerialDevice> port = OpenConfigured(m_silent, {0ms, 10ms, 200ms, 0ms, 0ms});
  ASSERT_NE(port, nullptr) << m_silent;
  char buffer[16];
  EXPECT_EQ(port->Read(buffer, sizeof buffer), 0) << "on " << SystemName();
  EXPECT_EQ(port->ArrivalTime(0), std::nullopt);
}

TEST_F(ComPort, WakeEndsAWaitingReadAndEveryLaterOne) {
  // A minute, unless the wake ends it first.
  const std::unique_ptr<SerialDevice> port = OpenConfigured(m_silent, {60000ms, 0ms, 60000ms, 0ms, 0ms});
  ASSERT_NE(port, nullptr) << m_silent;
  std::vector<char> buffer(4096);
  std::thread waker([&port] {
    std::this_thread::sleep_for(200ms);
    port->Wake();
  });
  EXPECT_EQ(port->Read(buffer.data(), static_cast<int>(buffer.size())), -1);
  waker.join();
  EXPECT_EQ(port->Read(buffer.data(), static_cast<int>(buffer.size())), -1);
}

// Windows refuses a second open of a held COM port itself; Wine's COM ports
// are not exclusive, and the port's claim refuses it there.
TEST_F(ComPort, IsHeldExclusively) {
  const std::unique_ptr<SerialDevice> first = OpenConfigured(m_talking, kLinkTimeouts);
  ASSERT_NE(first, nullptr);
  const SerialOpenResult second = OpenSerialDevice(*ResolvePortName(m_talking, nullptr));
  EXPECT_EQ(second.device, nullptr) << "on " << SystemName();
  EXPECT_EQ(second.failure, m_talking + ": held by another program");
}

TEST_F(ComPort, OpensAgainOnceClosed) {
  OpenConfigured(m_talking, kLinkTimeouts).reset();
  EXPECT_NE(OpenConfigured(m_talking, kLinkTimeouts), nullptr);
}

}  // namespace
