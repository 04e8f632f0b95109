// The demonstration's GPS receiver: the receiver simulator inside this
// program, behind the serial device interface, attached as COM1 for this run
// only (the stored port map stays as it is). It sends what a receiver sends
// every second, each sentence kind the program knows among them, timed by the
// computer's clock, at the baud rate the port is set to. No device of the
// operating system is used, so it works wherever the program runs.
#pragma once

#include "serial/port_map.h"
#include "sim/simulated_serial_device.h"

class CDemoReceiver {
 public:
  // The port name it is attached as.
  static constexpr char kPortName[] = "COM1";
  // What stands for its device where the program shows one.
  static constexpr char kDeviceName[] = "simulated receiver";

  CDemoReceiver();
  CDemoReceiver(const CDemoReceiver&) = delete;
  CDemoReceiver& operator=(const CDemoReceiver&) = delete;

 private:
  nmeasim::SimulatedSerialPort m_port;
  CRunPortMapping m_mapping;
};
