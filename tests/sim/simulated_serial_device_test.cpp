// The receiver simulator inside the program, behind the serial device
// interface: the bytes the simulator would write, at the pace of the line's
// configured rate, read by the port's read rule, with arrival times, Wake,
// exclusive opening and a receiver that goes away.
#include "sim/simulated_serial_device.h"

#include "platform/line_params.h"
#include "sim/burst_generator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono;
using nmeasim::SimOptions;
using nmeasim::SimulatedSerialPort;

namespace {

std::unique_ptr<SerialDevice> OpenConfigured(const SimOptions& options, const std::string& lineText,
                                             const SerialTimeouts& timeouts) {
  SimulatedSerialPort port(options, "simulated");
  SerialOpenResult opened = port.Open();
  if (!opened.device) throw std::runtime_error(opened.failure);
  const auto params = ParseLineParams(lineText);
  if (!params || !opened.device->SetTimeouts(timeouts) || !opened.device->Configure(*params)) {
    throw std::runtime_error("the simulated port refused " + lineText);
  }
  return std::move(opened.device);
}

std::string ReadText(SerialDevice& device, int size) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  const int count = device.Read(buffer.data(), size);
  if (count < 0) return "(failed)";
  buffer.resize(static_cast<std::size_t>(count));
  return buffer;
}

// A burst of a receiver whose time is given, generated apart from the device:
// the device must deliver exactly these bytes, at the rate the line is set
// to rather than the options' own.
TEST(SimulatedSerialDevice, DeliversTheSimulatorsBurstPacedAtTheConfiguredRate) {
  SimOptions options;
  options.baud = 4800;
  options.startUtc = sys_days{2031y / 3 / 14} + 9h + 26min + 53s;
  std::string expected;
  for (const std::string& sentence : nmeasim::BurstGenerator(options).Next(*options.startUtc)) expected += sentence;

  const auto device = OpenConfigured(options, "baud=9600 parity=N data=8 stop=1", {200ms, 0ms, 3000ms, 0ms, 0ms});
  const std::string burst = ReadText(*device, 4096);
  ASSERT_EQ(burst, expected) << "the read ends by the gap after the burst";

  const int last = static_cast<int>(burst.size()) - 1;
  const auto first = device->ArrivalTime(0);
  const auto end = device->ArrivalTime(last);
  ASSERT_TRUE(first && end);
  EXPECT_FALSE(device->ArrivalTime(last + 1));
  const auto byteTimes = nanoseconds(static_cast<long long>(last) * 10 * 1'000'000'000 / 9600);
  EXPECT_GT(*end - *first, byteTimes * 9 / 10) << "paced at 9600 baud";
  EXPECT_LT(*end - *first, byteTimes * 3 / 2) << "not at the options' 4800 baud";
}

// Each way a read ends, on scripted bursts: by count, by the gap after the
// last byte, and by the total when nothing comes.
TEST(SimulatedSerialDevice, ReadsEndByTheReadRule) {
  SimOptions options;
  options.script = {"first burst\r\n", "second\r\n"};
  const auto device = OpenConfigured(options, "baud=19200", {100ms, 0ms, 2500ms, 0ms, 0ms});

  EXPECT_EQ(ReadText(*device, 5), "first") << "by count";
  EXPECT_EQ(ReadText(*device, 100), " burst\r\n") << "by the gap after the last byte";
  EXPECT_EQ(ReadText(*device, 100), "second\r\n");

  ASSERT_TRUE(device->SetTimeouts({100ms, 0ms, 1200ms, 0ms, 0ms}));
  const auto before = steady_clock::now();
  EXPECT_EQ(ReadText(*device, 100), "") << "after the script the receiver is quiet";
  EXPECT_GE(steady_clock::now() - before, 1200ms) << "by the total";
  EXPECT_FALSE(device->ArrivalTime(0));
}

// The receiver sends a piece, then wakes the device when it sends the next
// one a second later. A read that failed with the first piece in hand was
// under way and waiting when woken: one begun after the wake takes nothing.
TEST(SimulatedSerialDevice, WakeEndsAWaitingReadAndEveryLaterOne) {
  SerialDevice* woken = nullptr;  // set before Configure starts the receiver
  SimOptions options;
  options.script = {"abc", "def"};
  options.observer = [&woken](const std::string& piece, system_clock::time_point) {
    if (piece == "def") woken->Wake();
  };
  SimulatedSerialPort port(options, "simulated");
  SerialOpenResult opened = port.Open();
  ASSERT_TRUE(opened.device) << opened.failure;
  SerialDevice& device = *opened.device;
  woken = &device;
  ASSERT_TRUE(device.SetTimeouts({60'000ms, 0ms, 60'000ms, 0ms, 0ms}));
  ASSERT_TRUE(device.Configure(*ParseLineParams("baud=4800")));

  const auto reading = steady_clock::now();
  EXPECT_EQ(ReadText(device, 10), "(failed)");
  EXPECT_LT(steady_clock::now() - reading, 30s) << "the woken read waited for its minute";
  EXPECT_GE(device.ReceivedBeforeFailure(), 3) << "the wake came before the read was waiting";
  EXPECT_EQ(ReadText(device, 10), "(failed)");
}

TEST(SimulatedSerialDevice, IsHeldByOneOpenerAndFailsReadsWhenTheReceiverGoesAway) {
  SimOptions options;
  options.faults.hangUpAfterSeconds = 1;
  SimulatedSerialPort port(options, "COM1's receiver");
  SerialOpenResult first = port.Open();
  ASSERT_TRUE(first.device) << first.failure;
  const SerialOpenResult second = port.Open();
  EXPECT_FALSE(second.device);
  EXPECT_EQ(second.failure, "COM1's receiver: held by this program already");

  ASSERT_TRUE(first.device->SetTimeouts({1000ms, 0ms, 10'000ms, 0ms, 0ms}));
  ASSERT_TRUE(first.device->Configure(*ParseLineParams("baud=115200")));
  std::string buffer(100'000, '\0');
  int count = 0;
  for (int reads = 0; reads < 20 && count >= 0; ++reads) count = first.device->Read(buffer.data(), 100'000);
  EXPECT_EQ(count, -1) << "the receiver hung up after its first bursts";
  EXPECT_GT(first.device->ReceivedBeforeFailure(), 0) << "what came before the hang-up is counted";

  first.device.reset();
  EXPECT_TRUE(port.Open().device) << "free again once closed";
}

}  // namespace
