// The benchmarks take each byte's time on the wire from the simulator's
// writer, which holds only while the writer keeps its pace. On a busy machine
// it sometimes wakes a byte late and hands two bytes over together, and the
// lateness would count as the program's.
#pragma once

#include "sim/simulator.h"

// Starts `receiver` so that its writer thread inherits real-time priority
// from the calling thread, which returns to normal priority afterwards (so
// the link's reader, started later, runs at normal priority like the
// program's). False when the system refuses real-time priority (without
// CAP_SYS_NICE); the receiver is started all the same.
bool StartReceiverOnTime(nmeasim::Simulator& receiver);
