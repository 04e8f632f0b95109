// How long a capture ("Read Port", --read-port) waits for its bytes unless
// the user says otherwise: the time they take to come, and half a minute
// more for a receiver that has just started. They come no faster than the
// line carries them (ten bits each at the baud rate of `lineParams`, 4800
// when it names none), and a receiver that sends one RMC sentence a second,
// the least that receivers send, brings about kLeastBytesPerSecond: 8192
// bytes take 2 minutes then, though the line at 4800 baud would carry them
// in 18 s.
#pragma once

#include <string>

constexpr int kTimeoutMarginSeconds = 30;
constexpr int kLeastBytesPerSecond = 70;
int DefaultCaptureTimeoutSeconds(int bufferSize, const std::string& lineParams);
