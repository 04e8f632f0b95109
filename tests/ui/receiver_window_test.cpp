#include "tests/ui/receiver_window_test.h"

#include "platform/serial_device.h"
#include "serial/serial_link.h"
#include "sim/sentence_builder.h"

#include <QTest>

#include <chrono>
#include <thread>

namespace {

// Longer than the silence that marks a burst's start (burst_timing.h).
constexpr auto kQuietBeforeBurst = kInterBurstSilence + std::chrono::milliseconds(30);

nmeasim::SimOptions QuietFastReceiver() {
  nmeasim::SimOptions options;
  options.baud = 115200;
  options.faults.silent = true;
  return options;
}

const std::string kFiller = Sentence({"GPGSV", "3", "1", "12", "04", "62", "283", "44", "05", "37", "058", "41", "09",
                                      "24", "134", "38", "12", "71", "201", "46"});

}  // namespace

std::string Sentence(const std::vector<std::string>& fields, bool badChecksum) {
  return nmeasim::BuildSentence(fields, {.badChecksum = badChecksum});
}

std::string Cut(const std::string& sentence) { return sentence.substr(0, sentence.find("\r\n")); }

ReceiverWindowTest::ReceiverWindowTest() : m_receiver(QuietFastReceiver()) {
  MapPort("COM1", m_receiver.DevicePath());
  m_receiver.Start();
}

// A read still open when the test ends must not report to a window that is
// gone.
ReceiverWindowTest::~ReceiverWindowTest() { ClosePort(); }

void ReceiverWindowTest::MapPort(const std::string& portName, const std::string& device) {
  m_app.WriteProfileString("Ports", portName, device);
}

void ReceiverWindowTest::SendForSync(const std::string& sentences) {
  std::string bytes = sentences;
  while (bytes.size() < 2 * SYNC_CHUNK_SIZE) bytes += kFiller;
  // A receiver is quiet between its bursts, and the link dates a burst by
  // the silence before it.
  std::this_thread::sleep_for(kQuietBeforeBurst);
  Send(bytes);
}

void ReceiverWindowTest::SendNoTimeSentence() {
  std::string bytes;
  while (bytes.size() < (SYNC_ATTEMPTS + 1) * SYNC_CHUNK_SIZE) bytes += kFiller;
  Send(bytes);
}

bool ReceiverWindowTest::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

bool ReceiverWindowTest::PortIsHeld() const { return OpenSerialDevice(m_receiver.DevicePath()).device == nullptr; }

std::string ReceiverWindowTest::Text(int id) { return Dialog().GetDlgItem(id)->GetWindowText(); }
