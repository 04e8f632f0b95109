// Measuring the receiver delay over the serial link: what stops it and what
// it counts; the demonstration's receiver, dated on this computer's clock,
// is measured end to end by the command line's tests.
#include "sync/delay_measurement.h"

#include "serial/serial_link.h"
#include "sim/simulator.h"

#include <gtest/gtest.h>

namespace {

constexpr char kLine[] = "baud=115200 parity=N data=8 stop=1";

TEST(MeasureReceiverDelays, StopsAtTheFirstReadWhosePortCannotBeHad) {
  const DelayMeasurement measured =
      MeasureReceiverDelays({"$GPRMC", "/dev/meridane-no-such-port", kLine, 5, std::chrono::seconds(1)});
  EXPECT_EQ(measured.portFailure, "/dev/meridane-no-such-port: no such device");
  EXPECT_TRUE(measured.samples.empty());
  EXPECT_EQ(measured.undated, 0) << "no read was made";
}

// Each read ends at its timeout and the port is closed before the next one
// opens it again.
TEST(MeasureReceiverDelays, CountsEveryReadThatDatedNoBurst) {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  nmeasim::Simulator receiver(options);
  receiver.Start();
  const DelayMeasurement measured =
      MeasureReceiverDelays({"$GPRMC", receiver.DevicePath(), kLine, 2, std::chrono::seconds(1)});
  EXPECT_EQ(measured.portFailure, std::nullopt);
  EXPECT_TRUE(measured.samples.empty());
  EXPECT_EQ(measured.undated, 2);
}

}  // namespace
