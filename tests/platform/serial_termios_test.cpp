/*
 * Lays parsed line settings over a port's existing termios2 and checks the resulting bits; no
 * device is opened. The tests start from CookedPort, whose flags are largely the opposite of what
 * a raw port needs, so a bit that is not cleared shows up. A text passes through ParseLineParams
 * and then ApplyLineParams, which changes the structure in place and returns false for a
 * combination it refuses.
 */
#include "platform/posix/serial_termios.h"

#include "platform/line_params.h"

#include <asm/termbits.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A port as a terminal leaves it: cooked, 7E2 at a constant 9600, hardware
// handshake on.
termios2 CookedPort() {
  termios2 settings{};
  settings.c_iflag = ICRNL | IXON | IXOFF | BRKINT | ISTRIP;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  // The speed stands in the output field and, shifted by IBSHIFT, in the input field, so that a
  // test sees whether the input field gets cleared.
  settings.c_cflag = B9600 | (B9600 << IBSHIFT) | CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 5;
  return settings;
}

termios2 Computed(const std::string& text) {
  termios2 settings = CookedPort();
  const auto params = ParseLineParams(text);
  EXPECT_TRUE(params.has_value()) << text;
  // Testing `params` first keeps a text that does not parse from dereferencing an empty optional;
  // the failure is recorded and the cooked settings are returned.
  EXPECT_TRUE(params && ApplyLineParams(*params, settings)) << text;
  return settings;
}

TEST(SerialTermios, DefaultTextGivesRaw4800N81) {
  const termios2 t = Computed("baud=4800 parity=N data=8 stop=1");
  // BOTHER makes the kernel take the rate from c_ospeed instead of from a B constant.
  EXPECT_EQ(t.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
  EXPECT_EQ(t.c_cflag & (CBAUD << IBSHIFT), 0u) << "input speed follows the output speed";
  EXPECT_EQ(t.c_ospeed, 4800u);
  EXPECT_EQ(t.c_ispeed, 4800u);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR | CSTOPB), 0u);
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "RTS is raised, not used for handshaking";
  EXPECT_EQ(t.c_cflag & HUPCL, static_cast<tcflag_t>(HUPCL)) << "settings the text does not name stay";
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | BRKINT | ISTRIP), 0u) << "CR and flow-control bytes pass";
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  // A read now waits without limit for at least one byte; the port's 0 and 5 would have ended it
  // after half a second.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST(SerialTermios, EveryRateOfTheWindowIsACustomRate) {
  for (const unsigned rate : {4800u, 7200u, 9600u, 14400u, 19200u, 38400u, 57600u, 115200u}) {
    const termios2 t = Computed("baud=" + std::to_string(rate));
    EXPECT_EQ(t.c_cflag & (CBAUD | (CBAUD << IBSHIFT)), static_cast<tcflag_t>(BOTHER)) << rate;
    EXPECT_EQ(t.c_ospeed, rate);
    EXPECT_EQ(t.c_ispeed, rate);
  }
}

TEST(SerialTermios, ParityDataAndStopBits) {
  struct Case {
    std::string text;
    tcflag_t expected;  // under CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
  };
  // CMSPAR makes the parity bit constant: mark with PARODD, space without it. CSTOPB serves for 2
  // and for 1.5 stop bits.
  const Case cases[] = {
      {"parity=N data=8 stop=1", CS8},
      {"parity=E data=7 stop=1", CS7 | PARENB},
      {"parity=O data=7 stop=2", CS7 | PARENB | PARODD | CSTOPB},
      {"parity=M data=7 stop=1", CS7 | PARENB | PARODD | CMSPAR},
      {"parity=S data=6 stop=1", CS6 | PARENB | CMSPAR},
      {"parity=N data=5 stop=1.5", CS5 | CSTOPB},
      // a text without these settings keeps the port's 7E2
      {"baud=4800", CS7 | PARENB | CSTOPB},
  };
  for (const Case& c : cases) {
    const termios2 t = Computed(c.text);
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.expected) << c.text;
  }
}

TEST(SerialTermios, RefusesStopBitsAUartCannotMake) {
  // CSTOPB means 1.5 stop bits with five data bits and 2 with more. The last text names no data
  // bits, so the port's CS7 counts and 1.5 is refused.
  for (const std::string text : {"data=8 stop=1.5", "data=5 stop=2", "stop=1.5"}) {
    termios2 settings = CookedPort();
    const auto params = ParseLineParams(text);
    ASSERT_TRUE(params.has_value()) << text;
    EXPECT_FALSE(ApplyLineParams(*params, settings)) << text;
  }
}

}  // namespace
