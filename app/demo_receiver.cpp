/*
 * Joins the simulated port to its mapping, whose callback opens it.
 */
#include "app/demo_receiver.h"

CDemoReceiver::CDemoReceiver()
    : m_port(nmeasim::SimOptions{}, kDeviceName),
      m_mapping(kPortName, kDeviceName, [this] { return m_port.Open(); }) {}
