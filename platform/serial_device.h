// A serial port held open by this program. Opening takes the port
// exclusively: while one object holds it, every other open of the same port
// fails, in this process and in any other.
//
// All calls but Wake() belong to one thread at a time; Wake() may come from
// any thread while another is inside Read(). Destroying the object closes the
// port, and must wait until no call is running.
#pragma once

#include "platform/line_params.h"
#include "platform/serial_timeouts.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Which receiver a relay's reads stick to, where it serves several and the
// port name named none of them: the first that sent, so that one read never
// mixes two receivers' sentences.
struct ReceiverChoice {
  std::string relay;                // such as "gpsd at localhost:2947"
  std::string chosen;               // the port name that reads it alone
  std::vector<std::string> others;  // the port names of the others
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Sets when later reads end (see serial_timeouts.h). False when the port
  // refuses them.
  virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;

  // Applies the settings that `params` names over the port's current ones,
  // makes the line carry every byte unchanged, and raises RTS while the port
  // stays open (a device without modem lines is configured all the same).
  // Where the driver can hand bytes over without delay, asks it to.
  // False when the port cannot be read or refuses the settings.
  virtual bool Configure(const LineParams& params) = 0;

  // Drops whatever the port has received but not yet delivered, and anything
  // not yet sent.
  virtual void Purge() = 0;

  // Reads up to `size` bytes into `buffer` (which holds at least `size`) by
  // the timeouts' rule. Returns the number of bytes read, 0 to `size`, when
  // the read ended by count or timeout; -1 when the device failed or went away
  // (a receiver unplugged, the far end of a pseudo-terminal closed) or after
  // Wake().
  virtual int Read(char* buffer, int size) = 0;

  // How many bytes the last Read() put into its buffer before it failed; 0
  // after a read that did not fail.
  virtual int ReceivedBeforeFailure() const = 0;

  // When the byte at `offset` of the last Read()'s buffer came out of the
  // port, on the steady clock: bytes that came out together share a moment.
  // Nullopt for an offset that read did not fill, and after a read that failed.
  virtual std::optional<std::chrono::steady_clock::time_point> ArrivalTime(int offset) const = 0;

  // How long the port may hold received bytes before it hands them over,
  // where its driver says: a USB serial adapter's latency timer. Nullopt
  // where it does not say.
  virtual std::optional<std::chrono::milliseconds> HandOverLatency() const { return std::nullopt; }

  // Whether the bytes come through a relay (gpsd) that sets up the
  // receiver's line itself, so that the settings given to Configure() say
  // nothing of the pace they came at.
  virtual bool IsRelay() const { return false; }

  // For a relay, the line it reports for the receiver, as far as it says
  // (speed, parity, stop bits); nullopt while it has reported none, where
  // the receiver's port carries bytes at no pace of its own (a
  // pseudo-terminal), and for a device that is no relay.
  virtual std::optional<LineParams> RelayedLine() const { return std::nullopt; }

  // For a relay that serves several receivers, none of them named, the one
  // the reads stick to once one has sent; nullopt before, and otherwise.
  virtual std::optional<ReceiverChoice> ChosenReceiver() const { return std::nullopt; }

  // Ends a Read() in progress at once, and makes every later Read() fail at
  // once. Safe from any thread.
  virtual void Wake() = 0;

 protected:
  SerialDevice() = default;
};

// What opening a port gave: the open device, or none and the reason, as one
// line the user can act on that names the port, such as
//   /dev/ttyUSB0: permission denied; ...
// Every kind of port gives its failure this way, so that the program can show
// why a port failed whatever stands behind the name.
struct SerialOpenResult {
  std::unique_ptr<SerialDevice> device;
  std::string failure;
};

// Opens the device at `devicePath` (see port_names.h) for reading and writing,
// exclusively. No device when it does not exist, is not a terminal device, may
// not be opened by this user, or is held, by any program, this one included;
// also when another program has it open without holding it, where the system
// lets us see that, since the two would share the bytes the receiver sends.
SerialOpenResult OpenSerialDevice(const std::string& devicePath);

// Opens the device as OpenSerialDevice does, to listen to it only, as a
// search for the receiver does: Configure() sets the line's speed and framing
// alone, leaving the modem lines and the driver's latency as they are, and
// the settings the port had at the open are put back before it is closed.
// Nothing is written to the port.
SerialOpenResult OpenSerialDeviceToListen(const std::string& devicePath);

// Who holds the device at `devicePath`, as far as this system shows without
// opening it: OpenSerialDevice's failure line for a held port, such as
// "/dev/ttyUSB0: held by another program: cat (process 4242)"; nullopt when
// none is seen, and always on Windows, where an open of a held port is
// refused without touching its holder.
std::optional<std::string> FindPortHolder(const std::string& devicePath);
