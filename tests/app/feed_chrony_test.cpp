// Zentrik --feed-chrony as a site runs it: the program in a process of its
// own, without the right to set the clock, reads a simulated receiver on a
// pseudo-terminal and feeds a real chronyd of the test's own (-x: the clock
// is never touched) through chrony's reference-clock socket.
#include "tests/app/program_run.h"
#include "tests/support/datagram_listener.h"
#include "tests/support/private_chronyd.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The receiver starts each burst 120 ms after the second its sentences name,
// and the feed is told 70 ms of it: chrony must find this computer's clock
// 50 ms ahead of the truth. A sign turned round, or a delay left out or
// taken the wrong way, lands 100 ms or more away.
constexpr auto kOutputDelay = 120ms;
constexpr const char* kToldDelay = "70";
constexpr double kExpectedError = -0.050;
// chrony's median filter leaves the dating's own spread on a busy machine.
constexpr double kTolerance = 0.010;

TEST(FeedChrony, ChronySelectsTheReceiverWithItsTrueOffset) {
  // A refclock polled every 4 s, so that chrony selects it within a minute.
  PrivateChronyd chronyd("poll 2");
  nmeasim::SimOptions options;
  options.baud = 9600;
  options.outputDelay = kOutputDelay;
  nmeasim::Simulator receiver(options);
  receiver.Start();

  std::optional<std::vector<std::string>> source;
  std::optional<double> clockError;
  const ProgramRun run = RunProgram(
      ZENTRIK_PROGRAM,
      {"--feed-chrony", chronyd.RefclockSocket(), "--port", receiver.DevicePath(), "--baud", "9600", "--sentence",
       "GPRMC", "--receiver-delay", kToldDelay},
      120s, [&](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + 100s;
        while (std::chrono::steady_clock::now() < deadline) {
          source = chronyd.RefclockSource();
          clockError = chronyd.SystemClockError();
          if (source && source->at(1) == "*" && clockError) break;
          std::this_thread::sleep_for(1s);
        }
        kill(pid, SIGTERM);
      });

  ASSERT_TRUE(source && source->at(1) == "*")
      << "chrony never selected the receiver\n" << run.out << run.err << chronyd.Log();
  ASSERT_TRUE(clockError);
  EXPECT_NEAR(*clockError, kExpectedError, kTolerance) << chronyd.Log();
  // Stopped in order by the signal, as a service is, having said that
  // samples went to chrony.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_NE(run.out.find("samples go to chrony"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

// A receiver's first seconds without a fix (a void RMC, a ZDA counting from
// 1999) reach no clock: the feed passes them over, says why nothing goes,
// and the first sample is of the first burst with a fix.
TEST(FeedChrony, TimesBeforeTheFixAreNotSent) {
  DatagramListener chrony;
  nmeasim::SimOptions options;
  options.baud = 9600;
  options.noFixSeconds = 4;
  nmeasim::Simulator receiver(options);
  receiver.Start();

  std::optional<std::string> first;
  const ProgramRun run = RunProgram(
      ZENTRIK_PROGRAM, {"--feed-chrony", chrony.Path(), "--port", receiver.DevicePath(), "--baud", "9600"}, 60s,
      [&](int pid) {
        first = chrony.Receive(30s);
        kill(pid, SIGTERM);
      });

  ASSERT_TRUE(first) << run.out << run.err;
  // The whole offset, seconds included: a sample of a no-fix sentence would
  // be years off.
  double offset = 0;
  ASSERT_EQ(first->size(), 40U);
  std::memcpy(&offset, first->data() + 16, sizeof offset);
  EXPECT_LT(std::abs(offset), 0.5);
  // Said once, while the receiver had no fix.
  EXPECT_EQ(run.err, "Zentrik: Synchronization failed. The receiver has no valid time yet.\n");
  EXPECT_EQ(run.exitCode, 0);
}

// A receiver unplugged and plugged in again (its adapter's name pointing at
// a new device, as /dev/serial/by-id does) is waited for, with the reason
// said once, and the feed goes on with the new one.
TEST(FeedChrony, AReceiverUnpluggedIsWaitedForAndTheFeedGoesOn) {
  DatagramListener chrony;
  nmeasim::SimOptions options;
  options.baud = 9600;
  auto receiver = std::make_unique<nmeasim::Simulator>(options);
  receiver->Start();
  const std::filesystem::path link = std::filesystem::path(chrony.Path()).parent_path() / "by-id-receiver";
  std::filesystem::create_symlink(receiver->DevicePath(), link);

  std::optional<std::string> before;
  std::optional<std::string> after;
  const ProgramRun run = RunProgram(
      ZENTRIK_PROGRAM, {"--feed-chrony", chrony.Path(), "--port", link.string(), "--baud", "9600"}, 60s,
      [&](int pid) {
        before = chrony.Receive(20s);
        receiver.reset();
        // The feed sees the port fail, then tries its name again; what it
        // sent before, it has sent.
        std::this_thread::sleep_for(3s);
        while (chrony.Receive(0ms)) {
        }
        receiver = std::make_unique<nmeasim::Simulator>(options);
        receiver->Start();
        std::filesystem::remove(link);
        std::filesystem::create_symlink(receiver->DevicePath(), link);
        after = chrony.Receive(20s);
        kill(pid, SIGTERM);
      });

  EXPECT_TRUE(before) << run.err;
  EXPECT_TRUE(after) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string wentAway = "The port " + link.string() + " failed during the read. Waiting for it to come back.";
  EXPECT_NE(run.err.find(wentAway), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(wentAway), run.err.rfind(wentAway)) << "said once\n" << run.err;
}

TEST(FeedChrony, ASocketPathThatCannotBeOneFailsAtOnce) {
  const ProgramRun run = RunProgram(ZENTRIK_PROGRAM, {"--feed-chrony", "/tmp/" + std::string(120, 'x'),
                                                      "--port", "/dev/meridane-no-such-port"});
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.err, "Zentrik: chrony's socket /tmp/" + std::string(120, 'x') +
                         ": the path is longer than a socket's path may be\n");
}

}  // namespace
