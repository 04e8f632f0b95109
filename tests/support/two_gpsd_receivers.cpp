/*
 * Builds both simulators before gpsd, as the order of the members ensures, because gpsd needs
 * their device paths.
 */
#include "tests/support/two_gpsd_receivers.h"

#include <vector>

namespace {

nmeasim::SimOptions Receiver(std::chrono::minutes ahead) {
  nmeasim::SimOptions options;
  options.baud = TwoGpsdReceivers::kBaud;
  // Without an offset the simulator's own default start time stands.
  if (ahead.count() != 0) {
    options.startUtc = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() + ahead);
  }
  return options;
}

}  // namespace

TwoGpsdReceivers::TwoGpsdReceivers()
    : onTime(Receiver(std::chrono::minutes(0))),
      ahead(Receiver(kAhead)),
      gpsd(std::vector{onTime.DevicePath(), ahead.DevicePath()}, kBaud) {
  onTime.Start();
  ahead.Start();
  // Each receiver is waited for separately, since sentences from one prove nothing about the
  // other.
  gpsd.WaitUntilRelaying(onTime.DevicePath());
  gpsd.WaitUntilRelaying(ahead.DevicePath());
}
