// A TCP connection to a named host made within a deadline, however slow the
// name service or the network: a lookup that overruns is left to finish on a
// thread of its own, and a connect that overruns is abandoned.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

// A connected, non-blocking socket, or -1 with `failure` saying why (such as
// "connection refused").
int ConnectTcpWithin(const std::string& host, std::uint16_t port, std::chrono::steady_clock::time_point deadline,
                     std::string& failure);

enum class LineRead { Line, Closed, TimedOut, Failed };

// Takes one line, LF included, out of the socket, and not a byte more, so
// that what follows stays for the next reader.
LineRead ReadLineWithin(int socketFd, std::chrono::steady_clock::time_point deadline, std::string& line);

// Sends all of `text`; false when the peer has gone or the deadline passed.
bool SendWithin(int socketFd, const std::string& text, std::chrono::steady_clock::time_point deadline);

timespec TimeLeft(std::chrono::steady_clock::time_point deadline);
