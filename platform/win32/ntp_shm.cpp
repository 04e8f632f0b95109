#include "platform/ntp_shm.h"

// ntpd's Windows port reads a named file mapping of its own instead, whose
// name and layout depend on how that ntpd was built; System V segments,
// which chronyd and the Unix ntpd read, do not exist here.
std::unique_ptr<RefclockSink> OpenNtpShmSegment(int, std::string& failure) {
  failure = "NTP's shared memory is a System V segment of Unix systems; Windows has none";
  return nullptr;
}

bool HasNtpShm() { return false; }
