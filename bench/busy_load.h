// A load of a benchmark's own, so that its figures say how the program does on
// a busy machine and not only on whatever the machine happened to be doing:
// two busy threads per core the process may run on, at normal priority, for
// as long as it lives.
#pragma once

#include "platform/usable_cores.h"

#include <atomic>
#include <thread>
#include <vector>

class BusyLoad {
 public:
  explicit BusyLoad(bool on) {
    if (!on) return;
    for (unsigned i = 0; i < 2 * UsableCores(); ++i) {
      m_threads.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!m_stop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
    }
  }
  ~BusyLoad() {
    m_stop = true;
    for (std::thread& thread : m_threads) thread.join();
  }
  BusyLoad(const BusyLoad&) = delete;
  BusyLoad& operator=(const BusyLoad&) = delete;

 private:
  std::atomic<bool> m_stop = false;
  std::vector<std::thread> m_threads;
};
