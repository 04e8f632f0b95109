/*
 * Edits a termios2 in place, clearing a field's old bits before setting new ones, so a parameter
 * that is not given leaves the port's own value. Raw mode is applied first; stop bits come last
 * because their check depends on the character size then in force.
 */
#include "platform/posix/serial_termios.h"

namespace {

tcflag_t CharacterSizeFlag(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

tcflag_t ParityFlags(Parity parity) {
  switch (parity) {
    case Parity::None: return 0;
    case Parity::Even: return PARENB;
    case Parity::Odd: return PARENB | PARODD;
    // With CMSPAR the parity bit is constant and PARODD picks its level: set for mark, clear for
    // space.
    case Parity::Mark: return PARENB | CMSPAR | PARODD;
    case Parity::Space: return PARENB | CMSPAR;
  }
  return 0;
}

void MakeRaw(termios2& settings) {
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                             IXOFF | IXANY);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag |= CREAD | CLOCAL;
  settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  // One byte makes the port readable, so poll() wakes for every byte and a
  // non-blocking read without data reports EAGAIN rather than end of file.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

}  // namespace

bool ApplyLineParams(const LineParams& params, termios2& settings) {
  MakeRaw(settings);
  if (params.baudRate) {
    // Old rate bits left beside BOTHER could form a fixed-rate constant, and the speed fields
    // would then be ignored.
    settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER;
    settings.c_ospeed = *params.baudRate;
    settings.c_ispeed = *params.baudRate;
  }
  if (params.parity) {
    settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
    settings.c_cflag |= ParityFlags(*params.parity);
  }
  if (params.dataBits) {
    // The size is a multi-bit field: CS7 merged into a remaining CS8 would still read as CS8.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    settings.c_cflag |= CharacterSizeFlag(*params.dataBits);
  }
  // Computed after the data bits, so it covers a size just set and one kept from the port: with
  // CS5 kept, StopBits::Two is refused.
  const bool fiveDataBits = (settings.c_cflag & CSIZE) == CS5;
  if (params.stopBits) {
    // CSTOPB gives two stop bits, or one and a half with 5 data bits.
    switch (*params.stopBits) {
      case StopBits::One:
        settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
        break;
      case StopBits::OneAndHalf:
        if (!fiveDataBits) return false;
        settings.c_cflag |= CSTOPB;
        break;
      case StopBits::Two:
        if (fiveDataBits) return false;
        settings.c_cflag |= CSTOPB;
        break;
    }
  }
  return true;
}
