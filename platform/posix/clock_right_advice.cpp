/*
 * Returns fixed advice; a file capability belongs to the file itself, so a newly built or
 * installed one lacks it.
 */
#include "platform/clock_right_advice.h"

std::string ClockRightAdvice() {
  return "Setting the clock needs root or the capability CAP_SYS_TIME: "
         "sudo setcap cap_sys_time+ep on the program's file (again after each installation or build).";
}
