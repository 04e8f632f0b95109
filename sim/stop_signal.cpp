#include "sim/stop_signal.h"

namespace nmeasim {

void StopSignal::Request() {
  {
    const std::lock_guard lock(m_mutex);
    m_requested = true;
  }
  m_changed.notify_all();
}

void StopSignal::Clear() {
  const std::lock_guard lock(m_mutex);
  m_requested = false;
}

bool StopSignal::Requested() const {
  const std::lock_guard lock(m_mutex);
  return m_requested;
}

void StopSignal::Notify() {
  // Taken and let go, so that a waiter between looking and sleeping has
  // gone to sleep before the notification.
  { const std::lock_guard lock(m_mutex); }
  m_changed.notify_all();
}

bool StopSignal::SleepUntil(std::chrono::steady_clock::time_point deadline) {
  WaitUntil(deadline, [] { return false; });
  return !Requested();
}

}  // namespace nmeasim
