#include "serial/port_choices.h"

#include "platform/serial_device_list.h"

std::vector<std::string> ListPortChoices() { return ListSerialDevices(); }
