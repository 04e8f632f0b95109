// The user's port map as the settings store keeps it: section Ports, one
// value per port name, such as COM1=/dev/ttyACM0.
#pragma once

#include "platform/port_names.h"

// Reads the application object's store at each lookup, so that a map edited
// while the program runs takes effect at the next open; maps nothing while
// there is no application object.
PortMap StoredPortMap();
