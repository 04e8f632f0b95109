// Feeding chrony: `Zentrik --feed-chrony SOCKET`. Synchronisation reads, one
// after another until a signal ends the program, each give chrony a sample
// through its reference-clock socket SOCKET: the found sentence's time, dated
// from its burst's start with the receiver delay, against this computer's
// clock at that moment. The clock is never set here: chronyd disciplines it.
// Prints a line on `out` when samples start going to chrony, and on `err`
// when they stop, with the reason, once each time the reason changes.
#pragma once

#include "app/headless_settings.h"

#include <ostream>
#include <string>

// Returns EXIT_OK when stopped, EXIT_PORT_ERROR when the port cannot be
// opened (at the start or later), EXIT_FAILED when `socketPath` can name no
// socket.
int RunFeedChrony(const HeadlessSettings& settings, const std::string& socketPath, std::ostream& out,
                  std::ostream& err);
