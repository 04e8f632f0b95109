// Why a serial device could not be opened, in the words the user reads under
// "The port ... initiation failure!": the device path, then the cause and,
// where there is one, the fix.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <istream>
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

// Another process that has the device at `devicePath` open, as
// FindOtherOpener finds it, or else that holds a lock (flock) on it, as
// /proc/locks shows every user; nullopt when none is seen.
std::optional<std::string> FindHolder(const std::string& devicePath);

// In `locks`, read as /proc/locks, the process other than `self` that holds
// a flock lock on the file `node` was read from.
std::optional<pid_t> LockHolder(std::istream& locks, const struct stat& node, pid_t self);
