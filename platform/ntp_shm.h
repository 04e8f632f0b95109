// NTP's shared-memory reference clock: one System V segment a unit, with the
// key 0x4E545030 ("NTP0") plus the unit, holding one `shmTime` record that
// ntpd's SHM driver (server 127.127.28.UNIT) and chronyd (`refclock SHM
// UNIT`) read and clear. The writer fills it by the record's mode 1: the
// count goes up before and after the fields are written, so a reader that
// sees the count change while it copies takes nothing.
//
// NTP's convention for who may write: units 0 and 1 are root's alone (made
// with mode 0600), units from 2 up everyone's (0666). Whichever program
// comes first makes the segment: the daemon, or the writer.
#pragma once

#include "platform/refclock_sink.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr int kMaxNtpShmUnit = 255;  // the last byte of ntpd's 127.127.28.UNIT
constexpr std::uint32_t kNtpShmKeyBase = 0x4E545030;

// The segment of `unit` (0 to kMaxNtpShmUnit) attached for writing, made
// when there is none by the convention above (units 0 and 1 only by root),
// or none with `failure` saying why: the segment is missing and this user
// may not make it, may not be written by this user, or is not of the
// record's size. A send always succeeds: it is a write to memory, which
// a daemon reads at its next poll. On Windows there is none (HasNtpShm).
std::unique_ptr<RefclockSink> OpenNtpShmSegment(int unit, std::string& failure);

// Whether this system has such segments; where it has not, the command line
// has no --feed-shm.
bool HasNtpShm();
