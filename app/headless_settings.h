// The settings a command without a window runs with: each one the command
// line gives, else the stored one.
#pragma once

#include "app/command_line_options.h"
#include "serial/capture_timeout.h"

#include <optional>
#include <ostream>
#include <string>

struct HeadlessSettings {
  std::string port;
  std::string lineParams;  // "baud=4800 parity=N data=8 stop=1"
  std::string sentence;    // one of kTimeSentenceKinds, such as "$GPRMC"
  int zdaMode = 0;
  bool ignoreChecksumError = false;
  int receiverDelay = 0;  // ms
  int bufferSize = 0;
  std::optional<std::string> saveFile;  // where the capture goes; none: not saved
  int timeoutSeconds = 0;               // how long the command waits for the port
  std::string historyFile;              // where a synchronisation is recorded; empty: nowhere
};

// How long a command waits for the port unless --timeout says otherwise: a
// synchronisation half a minute, which a receiver sending once a second fills
// many times over; a capture the time its bytes take to come
// (serial/capture_timeout.h).
constexpr int kSyncTimeoutSeconds = 30;

// From `options` over theOptions, which must be loaded. With --simulate the
// port is the demonstration receiver's unless one is given. A stored setting
// that the window's lists do not have (a sentence index, a capture size, a
// line setting such as the parity "Y" of earlier versions, a port that names
// no port) gives way to its default, as in the window, with the window's one
// note on `notes`; what the command line gives goes to the serial link as it
// is, which judges it. A port that reads the receiver through gpsd gets a note
// that the line settings do not apply.
// The timeout is the one given or the default above. A synchronisation is
// recorded in the history (sync/sync_history.h) unless it is a dry run or
// the demonstration, whose clocks are stand-ins.
HeadlessSettings ResolveHeadlessSettings(const CommandLineOptions& options, std::ostream& notes);
