#include "tests/ui/receiver_window_test.h"

#include "report/result_texts.h"
#include "res/resource_ids.h"
#include "serial/serial_link.h"
#include "sim/sentence_builder.h"
#include "tests/support/after_build.h"

#include <chrono>
#include <thread>

namespace {

// Longer than the silence that marks a burst's start (burst_timing.h), with
// room for the reader that a start has just made to be reading by then: a
// burst already waiting when the read begins is not dated by its start.
// Under Wine, opening and setting up the port alone may take a tenth of a
// second.
constexpr auto kQuietBeforeBurst = kInterBurstSilence + std::chrono::milliseconds(250);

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

std::string RmcAfterTheFixturesClock(bool badChecksum) {
  return Sentence({"GPRMC", "121530.00", "A", "5232.1040", "N", "01324.4560", "E", "0.0", "0.0", AfterBuild("1506{YY}"),
                   "", "", "A"},
                  badChecksum);
}

ReceiverWindowTest::ReceiverWindowTest() : m_receiver(QuietFastReceiver()) { m_receiver.Start(); }

// A read still open when the test ends must not report to a window that is
// gone.
ReceiverWindowTest::~ReceiverWindowTest() { ClosePort(); }

void ReceiverWindowTest::SendForSync(const std::string& sentences) {
  std::string bytes = sentences;
  while (bytes.size() < 2 * SYNC_CHUNK_SIZE) bytes += kFiller;
  // A receiver is quiet between its bursts, and the link dates a burst by
  // the silence before it.
  std::this_thread::sleep_for(kQuietBeforeBurst);
  Send(bytes);
}

bool ReceiverWindowTest::ShowsSyncResult() {
  const std::string status = Text(IDC_STATUS);
  return status != kManualSyncStartText && status != kAutoSyncStartText && !status.starts_with("Reading ");
}

bool ReceiverWindowTest::WaitForResult() {
  return WaitFor([this] { return ShowsSyncResult(); });
}

bool ReceiverWindowTest::SyncNow(const std::string& sentences) {
  // An earlier sync's unread tail must be on the line before the start
  // purges it, or it would shift this sync's chunks.
  m_receiver.WaitUntilRawSent();
  Click(IDC_SYNC_NOW);
  SendForSync(sentences);
  return WaitForResult();
}

void ReceiverWindowTest::SendNoTimeSentence() {
  std::string bytes;
  while (bytes.size() < (SYNC_ATTEMPTS + 1) * SYNC_CHUNK_SIZE) bytes += kFiller;
  Send(bytes);
}
