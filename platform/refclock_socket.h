// chrony's reference-clock socket: the Unix datagram socket that chronyd
// binds and reads for a `refclock SOCK PATH` line of chrony.conf. Each
// datagram is one sample of a reference clock; chronyd filters the samples,
// disciplines the clock from them (slewing it, steering its frequency) and
// serves the time on to the network.
#pragma once

#include "platform/refclock_sink.h"

#include <memory>
#include <string>

// A socket that sends to the path `path`, or none with `failure` set when
// this system has no such sockets or the path cannot name one (too long).
// A send fails when the datagram was not taken: no chronyd reads the socket
// yet, or it lags behind and its queue is full. The socket is looked up by
// its path at every send, so a chronyd that starts or restarts later is
// found.
std::unique_ptr<RefclockSink> OpenRefclockSocket(const std::string& path, std::string& failure);

// Whether this system has such sockets; where it has not, the command line
// has no --feed-chrony.
bool HasRefclockSockets();
