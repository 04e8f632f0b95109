// Looking for the receiver: `Zentrik --find [--port NAME] [--store]`.
#pragma once

#include "app/headless_commands.h"

#include <optional>
#include <ostream>
#include <string>

struct FindRequest {
  std::optional<std::string> port;  // this port alone, else every serial port present
  bool store = false;               // the best receiver found becomes the window's settings
};

int RunFind(const FindRequest& request, std::ostream& out, std::ostream& err, ResultForm form);
