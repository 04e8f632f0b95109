// port-list: prints the serial devices that the window's Port box lists after
// COM1 to COM16, one a line: the name that opens it, a tab, the name the box
// shows. For seeing what a machine's receivers are called, by hand or in the
// test machine's checks.
#include "platform/serial_device_list.h"

#include <iostream>
#include <string>

int main() {
  for (const std::string& device : ListSerialDevices()) {
    std::cout << device << '\t' << ReadableDeviceName(device) << '\n';
  }
  return 0;
}
