/*
 * Strips the process of its capabilities, then asks the kernel what is left, so that true rests on
 * the state read back and not on the calls alone.
 */
#include "tests/support/without_clock_right.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

bool GiveUpTheRightToSetTheClock() {
  // Comes before capset, which takes away the CAP_SETPCAP this call needs; an ordinary user lacks
  // it, so a failure here does not end the function.
  prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capset, &header, none) != 0) return false;
  __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, held) != 0) return false;
  for (const __user_cap_data_struct& word : held) {
    if (word.effective != 0 || word.permitted != 0 || word.inheritable != 0) return false;
  }
  return prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 1;
}
