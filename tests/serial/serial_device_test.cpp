/*
 * Drives a serial device over a pseudo-terminal pair: the test writes or hangs up at one end and
 * checks what the device reads at the other. Cases about reading open through OpenConfigured and
 * pick timeouts so that only the cause under test should end the read. Where something must happen
 * during a blocking read, a helper thread does it and is joined before the pair and the device go.
 */
#include "platform/serial_device.h"

#include "platform/line_params.h"
#include "platform/serial_timeouts.h"
#include "tests/serial/pty_pair.h"

#include <asm/termbits.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Short timeouts keep the timing tests quick: a 100 ms gap ends a read, and
// the total (100 ms a byte plus 100 ms) is far enough not to come first.
constexpr SerialTimeouts kQuick{100ms, 100ms, 100ms, 100ms, 100ms};
// Long enough that a read which ends early can only have ended by its cause.
constexpr SerialTimeouts kPatient{10s, 10s, 10s, 10s, 10s};

std::unique_ptr<SerialDevice> OpenConfigured(const PtyPair& pty, const SerialTimeouts& timeouts) {
  auto device = OpenSerialDevice(pty.DevicePath());
  // A fatal assertion cannot stand in a function that returns a value, so the failure is recorded
  // and the caller asserts on the null.
  EXPECT_NE(device, nullptr);
  if (!device) return nullptr;
  EXPECT_TRUE(device->SetTimeouts(timeouts));
  EXPECT_TRUE(device->Configure(*ParseLineParams("baud=4800 parity=N data=8 stop=1")));
  device->Purge();
  return device;
}

std::string ReadString(SerialDevice& device, int size) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  const int count = device.Read(buffer.data(), size);
  EXPECT_GE(count, 0);
  // A failed read gives -1, which becomes an empty string here instead of a huge size.
  buffer.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  return buffer;
}

TEST(SerialDevice, OpensOnlyTerminalsThatExist) {
  EXPECT_EQ(OpenSerialDevice("/dev/meridane-no-such-port"), nullptr);
  // /dev/null can be opened but is no terminal, so existing is not enough.
  EXPECT_EQ(OpenSerialDevice("/dev/null"), nullptr);
}

TEST(SerialDevice, HoldsThePortExclusivelyUntilClosed) {
  PtyPair pty;
  auto first = OpenSerialDevice(pty.DevicePath());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OpenSerialDevice(pty.DevicePath()), nullptr) << "a held port opens again in the same program";
  first.reset();
  EXPECT_NE(OpenSerialDevice(pty.DevicePath()), nullptr) << "a closed port stays held";
}

TEST(SerialDevice, ConfiguresALineWithoutModemLines) {
  PtyPair pty;
  auto device = OpenSerialDevice(pty.DevicePath());
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->Configure(*ParseLineParams("baud=14400 parity=E data=7 stop=2")));
  // A pseudo-terminal keeps no speed, parity or character size (it forces
  // CS8 without parity); what it keeps is checked here, the rest in the
  // computation's own tests.
  const termios2 line = pty.DeviceSettings();
  EXPECT_EQ(line.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
  // Canonical mode would hold bytes back until a line end, ICRNL would turn CR into LF, and IXON
  // would swallow 0x11 and 0x13.
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(line.c_iflag & (ICRNL | IXON), 0u);

  EXPECT_FALSE(device->Configure(*ParseLineParams("data=8 stop=1.5")));
}

TEST(SerialDevice, ReadEndsByCountAndPassesEveryByteUnchanged) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kPatient);
  ASSERT_NE(device, nullptr);
  // The length is explicit because of the embedded NUL: 8 bytes up to CR LF, then 5 that follow
  // it.
  const std::string bytes("$GP*00\r\n\0\x11\x13\x7f\xff", 13);
  pty.Write(bytes);
  EXPECT_EQ(ReadString(*device, 8), bytes.substr(0, 8));
  EXPECT_EQ(ReadString(*device, 5), bytes.substr(8)) << "bytes beyond a read wait for the next one";
  EXPECT_EQ(ReadString(*device, 0), "");
}

TEST(SerialDevice, ReadEndsAtAGapAfterTheFirstByteOrByTheTotalTimeout) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kQuick);
  ASSERT_NE(device, nullptr);
  // For two bytes the total is 2 x 100 ms + 100 ms, so this takes about 300 ms.
  EXPECT_EQ(ReadString(*device, 2), "") << "no data: the total timeout ends the read with nothing";

  pty.Write("abc");
  std::thread later([&pty] {
    std::this_thread::sleep_for(400ms);
    pty.Write("def");
  });
  EXPECT_EQ(ReadString(*device, 10), "abc");
  // Starts about 100 ms after "abc" and waits some 300 ms for its first byte; the gap limit does
  // not run before that byte, and the total for 10 bytes is 1100 ms.
  EXPECT_EQ(ReadString(*device, 10), "def");
  later.join();
}

TEST(SerialDevice, TellsWhenEachByteOfTheLastReadArrived) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kPatient);
  ASSERT_NE(device, nullptr);
  const auto firstWritten = std::chrono::steady_clock::now();
  pty.Write("abc");
  std::chrono::steady_clock::time_point secondWritten;
  std::thread later([&pty, &secondWritten] {
    std::this_thread::sleep_for(300ms);
    secondWritten = std::chrono::steady_clock::now();
    pty.Write("def");
  });
  char buffer[6];
  // The 300 ms pause is far below the 10 s gap limit, so one read spans both writes: offsets 0 to
  // 2, then 3 to 5.
  ASSERT_EQ(device->Read(buffer, 6), 6);
  const auto readEnded = std::chrono::steady_clock::now();
  later.join();

  const auto first = device->ArrivalTime(0);
  const auto second = device->ArrivalTime(3);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(*first >= firstWritten && *first < secondWritten);
  EXPECT_EQ(device->ArrivalTime(2), first) << "bytes that came out together share a moment";
  EXPECT_TRUE(*second >= secondWritten && *second <= readEnded);
  EXPECT_EQ(device->ArrivalTime(5), second);
  for (const int outside : {-1, 6, 256}) EXPECT_EQ(device->ArrivalTime(outside), std::nullopt) << outside;

  pty.Write("g");
  ASSERT_EQ(device->Read(buffer, 1), 1);
  EXPECT_GT(device->ArrivalTime(0), second) << "each read forgets the one before";
  EXPECT_EQ(device->ArrivalTime(3), std::nullopt);
  device->Wake();
  EXPECT_EQ(device->Read(buffer, 1), -1);
  EXPECT_EQ(device->ArrivalTime(0), std::nullopt) << "a failed read has no arrivals";
}

TEST(SerialDevice, WakeEndsAPendingReadAndEveryLaterOne) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kPatient);
  ASSERT_NE(device, nullptr);
  std::thread waker([&device] {
    std::this_thread::sleep_for(50ms);
    device->Wake();
  });
  char buffer[16];
  // The result is -1 whether the wake or the read comes first; the 50 ms makes a pending read the
  // likely case.
  EXPECT_EQ(device->Read(buffer, 16), -1);
  waker.join();
  pty.Write("abc");
  EXPECT_EQ(device->Read(buffer, 3), -1);
}

TEST(SerialDevice, HangUpFailsTheReadAndEveryLaterOne) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kPatient);
  ASSERT_NE(device, nullptr);
  pty.Write("$GPRMC,12");
  std::thread unplug([&pty] {
    std::this_thread::sleep_for(50ms);
    pty.HangUp();
  });
  char buffer[64];
  // Nine of 64 bytes and a 10 s gap limit leave the read still waiting when the hang-up comes.
  EXPECT_EQ(device->Read(buffer, 64), -1) << "bytes before the hang-up do not make the read a success";
  unplug.join();
  EXPECT_EQ(device->Read(buffer, 64), -1);
}

}  // namespace
