// The system's zone as a TZif file (RFC 8536): /etc/localtime, or the file
// that the environment variable MERIDANE_ZONE_FILE names.
#pragma once

#include "platform/system_clock.h"

#include <optional>
#include <string>

constexpr const char* kZoneFileVariable = "MERIDANE_ZONE_FILE";

// The file that holds the system's zone: the variable's value when it is set
// and not empty, /etc/localtime otherwise.
std::string SystemZoneFilePath();

// The zone in force now and from then on, as the file's footer rule says it
// (time_zone_tz_rule.h). A file without a footer rule keeps the time type of
// its last transition for ever, so that type, without daylight time, is the
// record. Nullopt when the file cannot be read, is no TZif file, or holds a
// rule that a record cannot carry.
std::optional<TIME_ZONE_INFORMATION> ReadTimeZoneFile(const std::string& path);

// Replaces the file at `path` with a TZif version 2 file whose footer carries
// the valid record `zone`, atomically: readers see the old file or the new
// one, never a part. A symbolic link at `path` is replaced, not followed.
// False, with the old file in place, when the file cannot be written.
bool WriteTimeZoneFile(const std::string& path, const TIME_ZONE_INFORMATION& zone);
