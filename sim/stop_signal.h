// A stop request that wakes a sending thread from any of its waits at once.
//
// The simulator does not use std::jthread's stop_token for this: with GCC 12
// on Windows (no futex), a stop_callback that ends while the stop is being
// requested waits on std::atomic::wait, which can sleep for ever there; the
// demonstration then hung at its end, joining its receiver. A mutex and a
// condition variable are enough and behave the same everywhere.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nmeasim {

class StopSignal {
 public:
  void Request();
  // Ready for a new thread: no stop requested.
  void Clear();
  bool Requested() const;

  // Something that a waiter's `ready` reads has changed: wakes the waiters
  // so they look again.
  void Notify();

  // Waits until `ready()` holds, the deadline passes or a stop is requested.
  // True when `ready()` holds and no stop was requested. `ready` is called
  // with the signal's lock held, so it may take locks of its own only in
  // that order.
  template <class Ready>
  bool WaitUntil(std::chrono::steady_clock::time_point deadline, Ready ready) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [&] { return m_requested || ready(); });
    return !m_requested && ready();
  }

  // Sleeps until the deadline; false when a stop was requested first.
  bool SleepUntil(std::chrono::steady_clock::time_point deadline);

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_requested = false;
};

}  // namespace nmeasim
