#include "platform/clock_right_advice.h"

// Windows grants the right to set the clock to administrators (used only
// while elevated) and to LOCAL SERVICE, and an administrator may grant it to
// a user or group: the installer's logon task elevates an administrator's
// copy, its boot task sets the clock as LOCAL SERVICE for everyone else.
std::string ClockRightAdvice() {
  return "Windows lets a program set the clock only when it runs elevated or its user holds the right \"Change "
         "the system time\": an administrator starts Meridane from its logon task or with \"Run as "
         "administrator\"; for a standard account an administrator grants that right (secpol.msc, User Rights "
         "Assignment, then log on again) or installs the boot task, which sets the clock without a logon.";
}
