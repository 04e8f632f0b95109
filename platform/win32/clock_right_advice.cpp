/*
 * Returns a fixed text naming the ways to gain the right to set the clock.
 */
#include "platform/clock_right_advice.h"

std::string ClockRightAdvice() {
  return "Windows lets only an elevated program set the clock: start Meridane from its logon task or with "
         "\"Run as administrator\", or have the right \"Change the system time\" granted to this user.";
}
