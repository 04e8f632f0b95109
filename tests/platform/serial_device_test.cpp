#include "platform/serial_device.h"

#include "platform/line_params.h"
#include "platform/serial_timeouts.h"
#include "tests/platform/pty_pair.h"
#include "tests/support/other_program.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sleeping_thread.h"

#include <asm/termbits.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Short timeouts keep the timing tests quick: a 100 ms gap ends a read, and
// the total (100 ms a byte plus 100 ms) is far enough not to come first.
constexpr SerialTimeouts kQuick{100ms, 100ms, 100ms, 100ms, 100ms};
// Long enough that a read which ends early can only have ended by its cause.
constexpr SerialTimeouts kPatient{10s, 10s, 10s, 10s, 10s};

std::unique_ptr<SerialDevice> OpenConfigured(const PtyPair& pty, const SerialTimeouts& timeouts) {
  auto device = OpenSerialDevice(pty.DevicePath()).device;
  EXPECT_NE(device, nullptr);
  if (!device) return nullptr;
  EXPECT_TRUE(device->SetTimeouts(timeouts));
  EXPECT_TRUE(device->Configure(*ParseLineParams("baud=4800 parity=N data=8 stop=1")));
  device->Purge();
  return device;
}

// Why opening `devicePath` fails for a user without privileges: here, or, when
// the tests run as root (whom no file mode stops), in a child that has become
// the user "nobody".
std::string FailureForAnOrdinaryUser(const std::string& devicePath) {
  if (geteuid() != 0) return OpenSerialDevice(devicePath).failure;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    const std::string failure = OpenSerialDevice(devicePath).failure;
    const bool written = write(pipeFds[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
    _exit(written ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string failure;
  char chunk[256];
  for (ssize_t got; (got = read(pipeFds[0], chunk, sizeof chunk)) > 0;) failure.append(chunk, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become nobody";
  return failure;
}

std::string ReadString(SerialDevice& device, int size) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  const int count = device.Read(buffer.data(), size);
  EXPECT_GE(count, 0);
  buffer.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  return buffer;
}

TEST(SerialDevice, OpensOnlyTerminalsThatExistAndSaysWhy) {
  const SerialOpenResult missing = OpenSerialDevice("/dev/meridane-no-such-port");
  EXPECT_EQ(missing.device, nullptr);
  EXPECT_EQ(missing.failure, "/dev/meridane-no-such-port: no such device");
  const SerialOpenResult notATerminal = OpenSerialDevice("/dev/null");
  EXPECT_EQ(notATerminal.device, nullptr);
  EXPECT_EQ(notATerminal.failure, "/dev/null: not a serial device");
}

TEST(SerialDevice, HoldsThePortExclusivelyUntilClosed) {
  PtyPair pty;
  auto first = OpenSerialDevice(pty.DevicePath()).device;
  ASSERT_NE(first, nullptr);
  const SerialOpenResult second = OpenSerialDevice(pty.DevicePath());
  EXPECT_EQ(second.device, nullptr) << "a held port opens again in the same program";
  EXPECT_EQ(second.failure, pty.DevicePath() + ": held by another program");
  first.reset();
  EXPECT_NE(OpenSerialDevice(pty.DevicePath()).device, nullptr) << "a closed port stays held";
}

// A terminal program or `cat` reads the port without taking it: the two would
// share the receiver's bytes, so the port is refused with the other's name.
TEST(SerialDevice, RefusesAPortThatAnotherProgramHasOpenAndNamesIt) {
  PtyPair pty;
  OtherProgram cat({"cat", pty.DevicePath()}, {pty.DevicePath()});
  const SerialOpenResult refused = OpenSerialDevice(pty.DevicePath());
  EXPECT_EQ(refused.device, nullptr);
  EXPECT_EQ(refused.failure, pty.DevicePath() + ": held by another program: " + cat.NameAndPid());
  cat.Stop();
  EXPECT_NE(OpenSerialDevice(pty.DevicePath()).device, nullptr);
}

// A program that runs with more rights than ours (another user's, such as a
// service's, or one granted a capability) hides its open files from us, but
// not the lock it holds on the port: the failure names it all the same. Root
// sees the open files; anyone else finds the lock.
TEST(SerialDevice, NamesAHolderWhoseOpenFilesAreHiddenByTheLockItHolds) {
  PtyPair pty;
  const std::string path = pty.DevicePath();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    prctl(PR_SET_DUMPABLE, 0);
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || ioctl(fd, TIOCEXCL) != 0 || write(ready[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  const bool holding = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  const SerialOpenResult refused = OpenSerialDevice(path);
  kill(holder, SIGTERM);
  waitpid(holder, nullptr, 0);
  ASSERT_TRUE(holding) << "the holder could not take the port";
  EXPECT_EQ(refused.device, nullptr);
  EXPECT_EQ(refused.failure,
            path + ": held by another program: platform_tests (process " + std::to_string(holder) + ")");
}

// socat, a replay or a simulator writes what we read through a
// pseudo-terminal's master and often keeps its far end open too: that
// program is the port's other end, not a second reader. A reader beside it
// still is, and so is socat on a terminal whose master it does not hold.
TEST(SerialDevice, TheProgramAtAPseudoTerminalsOtherEndIsNoSecondReader) {
  const std::filesystem::path folder = MakeTempDirectory("meridane-socat");
  const std::string link = (folder / "gps").string();
  PtyPair relayed;
  OtherProgram socat({"socat", "pty,rawer,link=" + link, "open:" + relayed.DevicePath() + ",rawer"},
                     {link, relayed.DevicePath()});

  EXPECT_NE(OpenSerialDevice(link).device, nullptr) << "socat holds both ends of the terminal it made";
  const SerialOpenResult shared = OpenSerialDevice(relayed.DevicePath());
  EXPECT_EQ(shared.device, nullptr);
  EXPECT_EQ(shared.failure, relayed.DevicePath() + ": held by another program: " + socat.NameAndPid());
  {
    OtherProgram cat({"cat", link}, {link});
    const SerialOpenResult refused = OpenSerialDevice(link);
    EXPECT_EQ(refused.device, nullptr);
    EXPECT_EQ(refused.failure, link + ": held by another program: " + cat.NameAndPid());
  }
  EXPECT_NE(OpenSerialDevice(link).device, nullptr);
  socat.Stop();
  std::filesystem::remove_all(folder);
}

// The fix names the group that may use the device, when its mode lets one.
TEST(SerialDevice, APortThisUserMayNotOpenSaysSoWithTheFix) {
  PtyPair pty;
  struct stat status{};
  ASSERT_EQ(stat(pty.DevicePath().c_str(), &status), 0);
  const group* owners = getgrgid(status.st_gid);
  ASSERT_NE(owners, nullptr);
  const std::string groupName = owners->gr_name;

  ASSERT_EQ(chmod(pty.DevicePath().c_str(), 0060), 0);
  EXPECT_EQ(FailureForAnOrdinaryUser(pty.DevicePath()),
            pty.DevicePath() + ": permission denied; members of the group " + groupName +
                " may use it: sudo usermod -aG " + groupName + " $USER, then log in again");
  ASSERT_EQ(chmod(pty.DevicePath().c_str(), 0000), 0);
  EXPECT_EQ(FailureForAnOrdinaryUser(pty.DevicePath()), pty.DevicePath() + ": permission denied");
}

TEST(SerialDevice, ConfiguresALineWithoutModemLines) {
  PtyPair pty;
  auto device = OpenSerialDevice(pty.DevicePath()).device;
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->Configure(*ParseLineParams("baud=14400 parity=E data=7 stop=2")));
  // A pseudo-terminal keeps no speed, parity or character size (it forces
  // CS8 without parity); what it keeps is checked here, the rest in the
  // computation's own tests.
  const termios2 line = pty.DeviceSettings();
  EXPECT_EQ(line.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(line.c_iflag & (ICRNL | IXON), 0u);

  EXPECT_FALSE(device->Configure(*ParseLineParams("data=8 stop=1.5")));
}

// A search for the receiver only listens: the settings the port had (a
// terminal's cooked line, as a pseudo-terminal starts) are back once it is
// closed, while an ordinary open leaves its own.
TEST(SerialDevice, APortOnlyListenedToGetsItsSettingsBack) {
  PtyPair pty;
  const termios2 before = pty.DeviceSettings();
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  {
    auto listening = OpenSerialDeviceToListen(pty.DevicePath()).device;
    ASSERT_NE(listening, nullptr);
    ASSERT_TRUE(listening->Configure(*ParseLineParams("baud=38400 parity=N data=8 stop=2")));
    EXPECT_EQ(pty.DeviceSettings().c_lflag & ICANON, 0u) << "raw while it listens";
    EXPECT_EQ(OpenSerialDevice(pty.DevicePath()).device, nullptr) << "held while it listens";
  }
  const termios2 after = pty.DeviceSettings();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_ospeed, before.c_ospeed);

  {
    auto reading = OpenSerialDevice(pty.DevicePath()).device;
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(reading->Configure(*ParseLineParams("baud=38400 parity=N data=8 stop=1")));
  }
  EXPECT_EQ(pty.DeviceSettings().c_lflag & ICANON, 0u);
}

// Without opening it: a reader that has it open, or a holder of its lock,
// such as another account's program that only the lock shows.
TEST(SerialDevice, APortsHolderIsFoundWithoutOpeningThePort) {
  PtyPair pty;
  EXPECT_EQ(FindPortHolder(pty.DevicePath()), std::nullopt);
  {
    OtherProgram cat({"cat", pty.DevicePath()}, {pty.DevicePath()});
    EXPECT_EQ(FindPortHolder(pty.DevicePath()), pty.DevicePath() + ": held by another program: " + cat.NameAndPid());
  }
  {
    // flock without a fork: the lock stays with the sleep it becomes.
    OtherProgram locker({"flock", "--no-fork", pty.DevicePath(), "sleep", "30"}, {pty.DevicePath()});
    EXPECT_EQ(FindPortHolder(pty.DevicePath()),
              pty.DevicePath() + ": held by another program: sleep (process " + std::to_string(locker.Pid()) + ")");
  }
  {
    auto ours = OpenSerialDevice(pty.DevicePath()).device;
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(FindPortHolder(pty.DevicePath()), pty.DevicePath() + ": held by another program");
  }
  EXPECT_EQ(FindPortHolder("/dev/meridane-no-such-port"), std::nullopt);
}

TEST(SerialDevice, ReadEndsByCountAndPassesEveryByteUnchanged) {
  PtyPair pty;
  auto device = OpenConfigured(pty, kPatient);
  ASSERT_NE(device, nullptr);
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
  EXPECT_EQ(ReadString(*device, 2), "") << "no data: the total timeout ends the read with nothing";

  pty.Write("abc");
  std::thread later([&pty] {
    std::this_thread::sleep_for(400ms);
    pty.Write("def");
  });
  EXPECT_EQ(ReadString(*device, 10), "abc");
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
  bool readWaited = false;
  std::thread waker([&device, &readWaited, reader = KernelThreadId()] {
    readWaited = WaitUntilAsleep(reader, 10s);
    device->Wake();
  });
  char buffer[16];
  EXPECT_EQ(device->Read(buffer, 16), -1);
  waker.join();
  EXPECT_TRUE(readWaited) << "the wake came before the read waited";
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
  EXPECT_EQ(device->Read(buffer, 64), -1) << "bytes before the hang-up do not make the read a success";
  unplug.join();
  EXPECT_EQ(device->Read(buffer, 64), -1);
}

}  // namespace
