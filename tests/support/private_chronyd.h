// A real chronyd of the test's own, as a site runs it beside Meridane, that
// never touches this computer's clock: started in the foreground with -x,
// a private configuration without NTP servers or an NTP port, its command
// socket, pid file and reference-clock socket in a private directory. Ended
// by its process id, by Stop() or on destruction.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PrivateChronyd {
 public:
  // Starts chronyd with one reference clock, `refclock SOCK <RefclockSocket()>
  // refid GPS` followed by `refclockOptions` (such as "poll 2"), and waits
  // until its sockets are there. With `shmUnit`, the reference clock is NTP's
  // shared memory instead, `refclock SHM <unit>`, whose segment chronyd
  // makes at its start if none is there. With `logRefclocks`, chronyd logs
  // every sample it takes to RefclockLog(). Throws std::runtime_error when
  // chronyd cannot be started or makes no sockets.
  explicit PrivateChronyd(const std::string& refclockOptions, bool logRefclocks = false,
                          std::optional<int> shmUnit = std::nullopt);
  ~PrivateChronyd();
  PrivateChronyd(const PrivateChronyd&) = delete;
  PrivateChronyd& operator=(const PrivateChronyd&) = delete;

  std::string RefclockSocket() const { return (m_directory / "refclock.sock").string(); }
  std::filesystem::path RefclockLog() const { return m_directory / "log" / "refclocks.log"; }

  // chronyc's comma-separated answer to `command` (such as "sources"),
  // asked on the private command socket: one list of fields a line.
  std::vector<std::vector<std::string>> Ask(const std::string& command) const;

  // The reference clock's line of "sources": its state ('*' selected, '+'
  // combined, '?' unusable, ...) is field 1.
  std::optional<std::vector<std::string>> RefclockSource() const;

  // chronyd's estimate of the true time minus this computer's clock, in
  // seconds ("System time" of "tracking", positive when the clock is slow):
  // under -x chronyd never corrects the clock, so what it would correct is
  // the offset it has measured. None before it has selected a source.
  std::optional<double> SystemClockError() const;

  // What chronyd said on its standard error, for failure messages.
  std::string Log() const;

  void Stop();

 private:
  std::filesystem::path m_directory;
  pid_t m_pid = -1;
};
