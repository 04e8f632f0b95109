// The termios settings a serial port runs with, computed from the line
// settings of the line-parameter text. Kept apart from the device calls so the
// computation is tested on its own: a pseudo-terminal, where tests run, keeps
// no line speed and reads custom rates back as 0.
#pragma once

#include "platform/line_params.h"

#include <asm/termbits.h>

// Changes `settings`, as read from the port, into the settings to write:
// the rate, parity, data bits and stop bits that `params` names (the others
// stay as read); raw transfer of every byte, without flow control or echo;
// receiver on, modem status lines ignored, RTS not used for handshaking. Every
// rate is set as a custom rate, so rates without a termios constant (7200,
// 14400) work like the others. False, with `settings` unusable, for the
// combinations a UART cannot make: 1.5 stop bits need 5 data bits, and 2 stop
// bits cannot go with 5 data bits.
bool ApplyLineParams(const LineParams& params, termios2& settings);
