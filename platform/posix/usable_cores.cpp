/*
 * Counts the cores the calling thread's affinity mask allows, at least one.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
  // The mask call fails where the kernel's mask outgrows cpu_set_t; hardware_concurrency() may
  // return 0.
  return std::max(1u, std::thread::hardware_concurrency());
}
