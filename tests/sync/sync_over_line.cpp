/*
 * Runs one synchronisation read against the simulated receiver: the link posts its messages to the
 * window's queue, the calling thread waits there for the first that is not progress, and a found
 * burst goes straight to the clock setter.
 */
#include "tests/sync/sync_over_line.h"

#include "serial/port_messages.h"
#include "serial/serial_link.h"

#include <chrono>
#include <optional>
#include <utility>

CSyncOverLine::CSyncOverLine(nmeasim::SimOptions options, std::string lineParams)
    : m_receiver(std::move(options)), m_lineParams(std::move(lineParams)) {
  m_receiver.Start();
}

int CSyncOverLine::SynchronizeWithTraffic(CTimeSync& timeSync, const std::string& kind, int mode) {
  if (StartSyncRead(kind, m_receiver.DevicePath(), m_lineParams, &m_window) != 1) return -1;
  return SynchronizeFound(timeSync, mode);
}

int CSyncOverLine::SynchronizeFound(CTimeSync& timeSync, int mode) {
  int result = -1;
  // A timeout yields 0, which fails this test like any other message, so the result stays -1.
  if (m_window.WaitForMessage(std::chrono::seconds{10}) == WM_PORT_SYNC_FOUND) {
    if (const std::optional<FoundBurst> found = TakeFoundBurst()) {
      using namespace std::chrono;
      // Measured on the steady clock, so setting the system time cannot shift the ages; 300.6 ms
      // rounds to 301.
      const auto since = [&found] { return round<milliseconds>(steady_clock::now() - found->timing.secondBegan); };
      m_found = found->sentence;
      m_ageBefore = since();
      result = timeSync.Synchronize(*found, mode, false, 0);
      m_ageAfter = since();
    }
  }
  ClosePort();
  return result;
}

// A run's progress on its way is passed over: what is waited for is its end.
void CSyncOverLine::CWindow::PostMessage(UINT message, WPARAM, LPARAM) {
  if (message == WM_PORT_PROGRESS) return;
  {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
  }
  m_posted.notify_one();
}

UINT CSyncOverLine::CWindow::WaitForMessage(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  // Testing the queue catches a message posted before the wait began and ignores spurious wakeups.
  if (!m_posted.wait_for(lock, timeout, [this] { return !m_messages.empty(); })) return 0;
  const UINT message = m_messages.front();
  m_messages.pop_front();
  return message;
}
