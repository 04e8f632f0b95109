/*
 * Opens a pseudo-terminal's master and drives it as the far end of the line. m_master is the only
 * descriptor held, and -1 marks it closed.
 */
#include "tests/platform/pty_pair.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

PtyPair::PtyPair() {
  m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char path[128];
  if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
      ptsname_r(m_master, path, sizeof path) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  m_devicePath = path;
}

PtyPair::~PtyPair() { HangUp(); }

void PtyPair::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes, so the loop sends the rest.
    const ssize_t written = write(m_master, bytes.data(), bytes.size());
    if (written <= 0) throw std::runtime_error("pseudo-terminal write failed");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

termios2 PtyPair::DeviceSettings() const {
  // On the master, the terminal mode requests answer for the other end.
  termios2 settings{};
  if (ioctl(m_master, TCGETS2, &settings) != 0) throw std::runtime_error("TCGETS2 failed");
  return settings;
}

void PtyPair::HangUp() {
  if (m_master >= 0) close(m_master);
  // Makes a later HangUp, such as the destructor's, do nothing; closing twice could hit a reused
  // descriptor number.
  m_master = -1;
}
