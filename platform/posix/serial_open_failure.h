// Why a serial device could not be opened, in the words the user reads under
// "The port ... initiation failure!": the device path, then the cause and,
// where there is one, the fix.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

// The failure line for an open() of `devicePath` that failed with `error`.
std::string DescribeOpenError(const std::string& devicePath, int error);

// The failure line for a device that another program holds or has open;
// `opener` names it when it could be seen.
std::string DescribeHeldDevice(const std::string& devicePath, const std::optional<std::string>& opener);

// The failure line for a file that is no terminal device.
std::string DescribeNotATerminal(const std::string& devicePath);

// Another process that has the character device `device` open, as
// "cat (process 4242)". Looks through every process's open files under /proc
// that this user may see, leaving out this process and, for a pseudo-terminal,
// the processes that hold its master; nullopt when none is seen.
std::optional<std::string> FindOtherOpener(dev_t device);

// Whether a process holds the whole-file lock (flock) that an open of ours
// takes on the device file `status` describes, and which one, as
// FindOtherOpener names it; none for a lock of this process's own. Read from
// /proc/locks, which every user may read, so even another account's holder
// is seen.
struct DeviceLock {
  bool locked = false;
  std::optional<std::string> holder;
};
DeviceLock FindDeviceLock(const struct stat& status);

// Another process that holds the device at `devicePath`: the holder of its
// lock, as FindDeviceLock finds it, or else one that has it open, as
// FindOtherOpener finds it; nullopt when none is seen. The lock names a
// holder whose open files this user may not see (a program granted a
// capability, another user's).
std::optional<std::string> FindHolder(const std::string& devicePath);
