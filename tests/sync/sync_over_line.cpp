#include "tests/sync/sync_over_line.h"

#include "serial/port_messages.h"
#include "serial/serial_link.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

// Longer than the silence that marks a burst's start (burst_timing.h).
constexpr auto kQuietBeforeBurst = kInterBurstSilence + std::chrono::milliseconds(30);

// A pseudo-terminal keeps no speed, but the link dates bytes back by the
// line's byte time, so the text names the receiver's rate.
constexpr const char* kFastLineParams = "baud=115200 parity=N data=8 stop=1";

// A receiver that speaks only when told to, fast enough that a few
// sentences after the wanted one fill the link's chunk at once; a shorter
// read would end only after a second of silence.
nmeasim::SimOptions QuietFastReceiver() {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  return options;
}

const std::string kFiller = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";

}  // namespace

CSyncOverLine::CSyncOverLine() : CSyncOverLine(QuietFastReceiver(), kFastLineParams) {}

CSyncOverLine::CSyncOverLine(nmeasim::SimOptions options, std::string lineParams)
    : m_receiver(std::move(options)), m_lineParams(std::move(lineParams)) {
  m_receiver.Start();
}

int CSyncOverLine::Synchronize(CTimeSync& timeSync, const std::string& kind, const std::string& sentence,
                                int mode) {
  // What an earlier run left unread must be on the line before the start
  // purges it, or its tail would shift this run's chunks.
  m_receiver.WaitUntilRawSent();
  if (StartSyncRead(kind, m_receiver.DevicePath(), m_lineParams, &m_window) != 1) return -1;
  std::string bytes = sentence + "\r\n";
  while (bytes.size() < 2 * SYNC_CHUNK_SIZE) bytes += kFiller;
  // A receiver is quiet between its bursts, and the link dates a burst by
  // the silence before it.
  std::this_thread::sleep_for(kQuietBeforeBurst);
  m_receiver.WriteRaw(bytes);
  return SynchronizeFound(timeSync, mode);
}

int CSyncOverLine::SynchronizeWithTraffic(CTimeSync& timeSync, const std::string& kind, int mode) {
  if (StartSyncRead(kind, m_receiver.DevicePath(), m_lineParams, &m_window) != 1) return -1;
  return SynchronizeFound(timeSync, mode);
}

int CSyncOverLine::SynchronizeFound(CTimeSync& timeSync, int mode) {
  int result = -1;
  if (m_window.WaitForMessage(std::chrono::seconds{10}) == WM_PORT_SYNC_FOUND) {
    m_found = GetFoundSentence();
    m_ageBefore = GetFoundSentenceAge();
    result = timeSync.Synchronize(mode, m_ignoreChecksumError, m_receiverDelay);
    m_ageAfter = GetFoundSentenceAge();
  }
  ClosePort();
  return result;
}

void CSyncOverLine::CWindow::PostMessage(UINT message, WPARAM, LPARAM) {
  {
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
  }
  m_posted.notify_one();
}

UINT CSyncOverLine::CWindow::WaitForMessage(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  if (!m_posted.wait_for(lock, timeout, [this] { return !m_messages.empty(); })) return 0;
  const UINT message = m_messages.front();
  m_messages.pop_front();
  return message;
}
