// The demonstration's GPS receiver: the receiver simulator on a
// pseudo-terminal, attached as COM1 for this run only (the stored port map
// stays as it is). It sends what a receiver sends every second, each
// sentence kind the program knows among them, timed by the computer's clock.
#pragma once

#include "serial/port_map.h"
#include "sim/simulator.h"

class CDemoReceiver {
 public:
  // The port name it is attached as.
  static constexpr char kPortName[] = "COM1";

  // Starts sending at once. Throws std::runtime_error when no
  // pseudo-terminal can be had.
  CDemoReceiver();
  CDemoReceiver(const CDemoReceiver&) = delete;
  CDemoReceiver& operator=(const CDemoReceiver&) = delete;

 private:
  nmeasim::Simulator m_receiver;
  CRunPortMapping m_mapping;
};
