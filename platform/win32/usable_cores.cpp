/*
 * Counts the cores the process may run on, as the set bits of its affinity mask: 0xF0 gives 4.
 */
#include "platform/usable_cores.h"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <thread>

unsigned UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
  }
  // hardware_concurrency may return 0 when it cannot tell.
  return std::max(1u, std::thread::hardware_concurrency());
}
