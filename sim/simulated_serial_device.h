// A simulated receiver behind the serial device interface, inside this
// program: what the simulator would write on a pseudo-terminal, paced at the
// line's baud rate, read by the same rule, with the same arrival times, Wake
// and failure as a real port. It needs no device of the operating system, so
// it serves wherever a receiver is simulated for the user.
#pragma once

#include "platform/serial_device.h"
#include "sim/sim_options.h"

#include <atomic>
#include <memory>
#include <string>

namespace nmeasim {

class SimulatedSerialPort {
 public:
  // `name` stands for the port in failures, as a device path would.
  SimulatedSerialPort(SimOptions options, std::string name);

  // Opens the port exclusively: fails, naming it, while a device it gave is
  // still open. The device's receiver starts sending when the device is
  // configured, at the baud rate the line settings name (the options' rate
  // when they name none); configured again, it starts afresh at the new rate.
  // Until a read takes them, the device keeps up to a driver's buffer of
  // received bytes; later ones are lost, as on an overrun.
  SerialOpenResult Open();

 private:
  SimOptions m_options;
  std::string m_name;
  std::shared_ptr<std::atomic<bool>> m_held = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace nmeasim
