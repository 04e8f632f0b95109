#include "app/demo_receiver.h"

CDemoReceiver::CDemoReceiver() : m_receiver(nmeasim::SimOptions{}), m_mapping(kPortName, m_receiver.DevicePath()) {
  m_receiver.Start();
}
