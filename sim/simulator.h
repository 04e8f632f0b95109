// A simulated GPS receiver on a pseudo-terminal. Programs open DevicePath()
// as their serial port and receive what SimulatedReceiver sends. POSIX
// systems only; elsewhere, and inside this program, the receiver goes behind
// the serial device interface instead (simulated_serial_device.h).
//
//   nmeasim::SimOptions options;
//   options.baud = 38400;
//   nmeasim::Simulator receiver(options);
//   OpenThePort(receiver.DevicePath());
//   receiver.Start();
#pragma once

#include "platform/pseudo_terminal.h"
#include "sim/receiver_line.h"
#include "sim/sim_options.h"
#include "sim/simulated_receiver.h"

#include <string>
#include <string_view>
#include <utility>

namespace nmeasim {

class Simulator {
 public:
  // Opens the pseudo-terminal and reads the replay file, if any; nothing is
  // sent before Start(). Throws std::invalid_argument for a baud rate below
  // 1 and std::runtime_error when the terminal or the file cannot be had.
  explicit Simulator(SimOptions options) : m_receiver(std::move(options), m_line) {}

  // The far end's device path, such as "/dev/pts/3".
  const std::string& DevicePath() const { return m_line.terminal.DevicePath(); }

  // As SimulatedReceiver's; bytes sent while nobody has the device open are
  // lost. Stop() leaves the device until destruction.
  void Start() { m_receiver.Start(); }
  void Stop() { m_receiver.Stop(); }
  void WriteRaw(std::string bytes) { m_receiver.WriteRaw(std::move(bytes)); }
  void WaitUntilRawSent() { m_receiver.WaitUntilRawSent(); }

 private:
  struct TerminalLine final : ReceiverLine {
    void Write(std::string_view bytes) override { terminal.Write(bytes); }
    void HangUp() override { terminal.HangUp(); }
    PseudoTerminal terminal;
  };

  TerminalLine m_line;  // before the receiver, which writes to it until destroyed
  SimulatedReceiver m_receiver;
};

}  // namespace nmeasim
