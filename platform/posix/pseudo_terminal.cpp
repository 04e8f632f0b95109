#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("pseudo-terminal: " + what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  // Close-on-exec: a program started beside the receiver (a test's) must
  // not keep its master open, or closing it would hang nothing up.
  m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_master < 0) Fail("posix_openpt");
  char path[128];
  if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, path, sizeof path) != 0) {
    const int error = errno;
    close(m_master);
    errno = error;
    Fail("grantpt/unlockpt/ptsname_r");
  }
  m_devicePath = path;

  termios settings{};
  tcgetattr(m_master, &settings);
  cfmakeraw(&settings);
  tcsetattr(m_master, TCSANOW, &settings);

  // Until the far end has been opened once, the master does not report that
  // nobody has it open; one open and close puts it into that state, which
  // HasListener tests.
  const int farEnd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (farEnd >= 0) close(farEnd);
}

PseudoTerminal::~PseudoTerminal() { HangUp(); }

bool PseudoTerminal::HasListener() const {
  pollfd master{.fd = m_master, .events = 0, .revents = 0};
  return poll(&master, 1, 0) == 0;
}

void PseudoTerminal::Write(std::string_view bytes) {
  // poll() skips a negative descriptor and returns 0, which HasListener would report as a
  // listener, so m_master is tested first.
  if (m_master < 0 || !HasListener()) return;
  while (!bytes.empty()) {
    const ssize_t written = write(m_master, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A full buffer gives EAGAIN on this non-blocking descriptor; the remaining bytes are dropped.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PseudoTerminal::HangUp() {
  if (m_master >= 0) close(m_master);
  m_master = -1;
}
