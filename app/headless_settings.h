// The settings a command without a window runs with: each one the command
// line gives, else the stored one.
#pragma once

#include "app/command_line_options.h"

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
};

// How long a command waits for the port unless --timeout says otherwise: a
// synchronisation half a minute, which a receiver sending once a second fills
// many times over; a capture the time its bytes take to come, and half a
// minute more for a receiver that has just started. Its bytes come no faster
// than the line carries them (ten bits each at the baud rate of
// `lineParams`, 4800 when it names none), and a receiver that sends one RMC
// sentence a second, the least that receivers send, brings about
// kLeastBytesPerSecond: 8192 bytes take 2 minutes then, though the line at
// 4800 baud would carry them in 18 s.
constexpr int kSyncTimeoutSeconds = 30;
constexpr int kTimeoutMarginSeconds = 30;
constexpr int kLeastBytesPerSecond = 70;
int DefaultCaptureTimeoutSeconds(int bufferSize, const std::string& lineParams);

// From `options` over theOptions, which must be loaded. With --simulate the
// port is the demonstration receiver's unless one is given. A stored setting
// that the window's lists do not have (a sentence index, a capture size, a
// line setting such as the parity "Y" of earlier versions, a port that names
// no port) gives way to its default, as in the window, with the window's one
// note on `notes`; what the command line gives goes to the serial link as it
// is, which judges it. A port that reads the receiver through gpsd gets a note
// that the line settings do not apply.
// The timeout is the one given or the default above.
HeadlessSettings ResolveHeadlessSettings(const CommandLineOptions& options, std::ostream& notes);
