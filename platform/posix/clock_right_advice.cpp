/*
 * Finds out what keeps a process from setting the clock and turns that into one line of advice.
 * LookUpClockRight() gathers the facts from the kernel, the step program's mode and its capability
 * attribute; ClockRightAdviceFor() then picks the text from those facts alone and looks nothing
 * up. ClockRightAdvice() joins the two for the installed program, and nothing is cached, so each
 * call sees the system as it is then.
 */
#include "platform/clock_right_advice.h"

#include "platform/posix/clock_right_facts.h"
#include "platform/posix/clock_step_program.h"

#include <endian.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The file capability sets a program gets at exec (security.capability,
// little-endian on disk): CAP_SYS_TIME permitted and raised at once.
bool HoldsClockCapability(const std::string& path) {
  vfs_ns_cap_data data{};
  const ssize_t size = getxattr(path.c_str(), "security.capability", &data, sizeof data);
  // The signed cast matters: getxattr returns -1 for a file without the attribute, and an unsigned
  // comparison would take that for a huge size. The check also turns away the shorter revision 1
  // record, which has no second data word.
  if (size < static_cast<ssize_t>(XATTR_CAPS_SZ_2)) return false;
  const std::uint32_t magic = le32toh(data.magic_etc);
  const std::uint32_t revision = magic & VFS_CAP_REVISION_MASK;
  if (revision != VFS_CAP_REVISION_2 && revision != VFS_CAP_REVISION_3) return false;
  // CAP_SYS_TIME is 25, so it is bit 25 of data[0]; each word holds 32 capabilities.
  const std::uint32_t permitted = le32toh(data.data[CAP_TO_INDEX(CAP_SYS_TIME)].permitted);
  return (magic & VFS_CAP_FLAGS_EFFECTIVE) != 0 && (permitted & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

// Empty when the file's group has no execute bit, is root's or has no name; ClockRightAdviceFor()
// then gives the whole set-up instead of the advice to join a group.
std::string GroupThatMayRun(const std::string& path) {
  struct stat file {};
  if (stat(path.c_str(), &file) != 0 || (file.st_mode & S_IXGRP) == 0 || file.st_gid == 0) return {};
  const group* entry = getgrgid(file.st_gid);
  return entry != nullptr ? entry->gr_name : std::string();
}

// The order counts: chgrp drops a file's capabilities, so setcap comes last, when the mode already
// keeps users outside the group from running the program.
std::string SetUpAdvice(const std::string& program) {
  return "sudo groupadd --system --force meridane && sudo chgrp meridane " + program + " && sudo chmod 0750 " +
         program + " && sudo setcap cap_sys_time+ep " + program +
         ", then join the group (sudo usermod -aG meridane $USER) and log in again; every cmake --install writes "
         "the program anew, without the capability.";
}

}  // namespace

ClockRightFacts LookUpClockRight(const std::string& stepProgram) {
  ClockRightFacts facts;
  facts.stepProgram = stepProgram;
  facts.mayGainTheRight =
      prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 0 && prctl(PR_CAPBSET_READ, CAP_SYS_TIME, 0, 0, 0) == 1;
  struct stat file {};
  // An empty path, which InstalledStepProgram() returns on failure, and a folder both count as
  // missing.
  if (stepProgram.empty() || stat(stepProgram.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
    facts.state = StepProgramState::kMissing;
  } else if (access(stepProgram.c_str(), X_OK) != 0) {
    facts.state = StepProgramState::kNotPermitted;
    facts.group = GroupThatMayRun(stepProgram);
  } else {
    facts.state = HoldsClockCapability(stepProgram) ? StepProgramState::kHoldsTheRight
                                                    : StepProgramState::kWithoutTheRight;
  }
  return facts;
}

std::string ClockRightAdviceFor(const ClockRightFacts& facts) {
  const std::string& program = facts.stepProgram;
  // This comes before the state, since no set-up of the program helps a process that can gain no
  // capability.
  if (!facts.mayGainTheRight) {
    return "Setting the clock needs root or the capability CAP_SYS_TIME, and this process may gain neither "
           "(no_new_privs, or a bounding set without CAP_SYS_TIME: a container, or a service that withholds it): "
           "set the clock outside it, or as a service with AmbientCapabilities=CAP_SYS_TIME.";
  }
  switch (facts.state) {
    case StepProgramState::kMissing:
      return "Setting the clock needs root, or the program that sets it for the group meridane, which "
             "Meridane's package and cmake --install put at " +
             program + ": it is not there.";
    case StepProgramState::kNotPermitted:
      if (!facts.group.empty()) {
        return "Setting the clock is for root and the group " + facts.group + ", whose members alone may run " +
               program + ": sudo usermod -aG " + facts.group + " $USER, then log in again.";
      }
      return "Setting the clock needs root, or " + program + ", which this user may not run: " + SetUpAdvice(program);
    case StepProgramState::kWithoutTheRight:
      return "Setting the clock needs root, or " + program + " with the capability CAP_SYS_TIME, which it lacks: " +
             SetUpAdvice(program);
    case StepProgramState::kHoldsTheRight:
      break;
  }
  return program +
         " holds the capability to set the clock and was refused all the same: its file system may be mounted "
         "nosuid, which voids file capabilities, or a security module forbids it; root may set the clock.";
}

std::string ClockRightAdvice() { return ClockRightAdviceFor(LookUpClockRight(InstalledStepProgram())); }
