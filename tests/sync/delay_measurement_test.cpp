// Measuring the receiver delay over the serial link: what stops it and what
// it counts; the demonstration's receiver, dated on this computer's clock,
// is measured end to end by the command line's tests.
#include "sync/delay_measurement.h"

#include "platform/serial_device.h"
#include "serial/message_queue.h"
#include "serial/serial_link.h"
#include "sim/simulator.h"
#include "tests/support/two_gpsd_receivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr char kLine[] = "baud=115200 parity=N data=8 stop=1";

TEST(MeasureReceiverDelays, StopsAtTheFirstReadWhosePortCannotBeHad) {
  CMessageQueue window;
  const DelayMeasurement measured =
      MeasureReceiverDelays({"$GPRMC", "/dev/meridane-no-such-port", kLine, 5, std::chrono::seconds(1)}, window);
  EXPECT_EQ(measured.portFailure, "/dev/meridane-no-such-port: no such device");
  EXPECT_TRUE(measured.samples.empty());
  EXPECT_EQ(measured.undated, 0) << "no read was made";
}

// Each read ends at its timeout and the port is closed before the next one
// opens it again.
TEST(MeasureReceiverDelays, CountsEveryReadThatDatedNoBurst) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.kinds = {nmeasim::SentenceKind::GGA};
  nmeasim::Simulator receiver(options);
  receiver.Start();
  CMessageQueue window;
  const DelayMeasurement measured =
      MeasureReceiverDelays({"$GPRMC", receiver.DevicePath(), kLine, 2, std::chrono::seconds(1)}, window);
  EXPECT_EQ(measured.portFailure, std::nullopt);
  EXPECT_TRUE(measured.samples.empty());
  EXPECT_EQ(measured.undated, 2);
  EXPECT_FALSE(measured.silentPort);
}

// A port that sends nothing for a whole timeout ends the measuring at once;
// so does WM_CLOSE, as a signal posts it, here before the first read.
TEST(MeasureReceiverDelays, StopsAtASilentPortOrAtWmClose) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  const DelayMeasuring how{"$GPRMC", receiver.DevicePath(), kLine, 20, std::chrono::seconds(1)};
  CMessageQueue window;
  const DelayMeasurement silent = MeasureReceiverDelays(how, window);
  ASSERT_TRUE(silent.silentPort);
  EXPECT_EQ(silent.silentPort->bytes, 0);
  EXPECT_EQ(silent.undated, 0);
  EXPECT_FALSE(silent.interrupted);

  window.PostMessage(WM_CLOSE, 0, 0);
  const DelayMeasurement interrupted = MeasureReceiverDelays(how, window);
  EXPECT_TRUE(interrupted.interrupted);
  EXPECT_EQ(interrupted.undated, 0);
  EXPECT_NE(OpenSerialDevice(receiver.DevicePath()).device, nullptr) << "the port is free";
}

// Bursts of both receivers would give delays hours apart. The measuring
// keeps to the receiver that the first read chose, whichever sends first to
// each later read.
TEST(MeasureReceiverDelays, KeepsToTheReceiverThatAGpsdWithSeveralSentFirst) {
  const TwoGpsdReceivers receivers;
  CMessageQueue window;
  const DelayMeasurement measured =
      MeasureReceiverDelays({"$GPRMC", receivers.gpsd.Address(), kLine, 4, std::chrono::seconds(10)}, window);
  ASSERT_EQ(measured.portFailure, std::nullopt);
  ASSERT_TRUE(measured.receiverChoice.has_value());
  EXPECT_EQ(measured.samples.size() + static_cast<std::size_t>(measured.undated), 4u);
  ASSERT_FALSE(measured.samples.empty());
  const auto [least, most] = std::minmax_element(measured.samples.begin(), measured.samples.end());
  EXPECT_LT(*most - *least, 1000.0) << "bursts of " << measured.receiverChoice->chosen << " and of another";
}

}  // namespace
