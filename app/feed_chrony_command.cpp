/*
 * Feeds chrony from one read of the port after another, until a signal or a port that cannot be
 * opened ends the loop. Each pass starts a read, waits on the message queue for its outcome, takes
 * the found burst, closes the port and turns the burst into a sample for the socket. A pass that
 * yields no sample gives a reason instead, and the report object remembers across passes what was
 * last said, so a steady state prints nothing new.
 */
#include "app/feed_chrony_command.h"

#include "app/exit_codes.h"
#include "app/headless_commands.h"
#include "app/waiting_command.h"
#include "platform/refclock_socket.h"
#include "report/result_texts.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sync/burst_reading.h"
#include "sync/sync_result.h"
#include "sync/time_sync.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <memory>
#include <optional>

namespace {

// Says each state of the feed once, when it begins: the first sample that
// reaches chrony after none did, and each new reason why none does.
class CFeedReport {
 public:
  CFeedReport(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

  void Sent(const RefclockSample& sample) {
    if (m_sending) return;
    m_sending = true;
    // Forgotten here so that the same problem is told again if it returns after samples have
    // flowed.
    m_problem.clear();
    // A negative offset means this clock is ahead: -0.0125 prints as "12.500 ms ahead".
    m_out << "Zentrik: samples go to chrony; the first says this clock is " << std::fixed << std::setprecision(3)
          << std::abs(sample.offsetSeconds) * 1000.0 << " ms " << (sample.offsetSeconds < 0 ? "ahead" : "behind")
          << "\n";
    m_out.flush();
  }

  void NoneSent(const std::string& problem) {
    m_sending = false;
    if (problem == m_problem) return;
    m_problem = problem;
    m_err << "Zentrik: " << problem << "\n";
    m_err.flush();
  }

  // Said once per run: unlike a problem, it is not told again after samples stop and start.
  void Note(const std::string& note) {
    if (m_noted) return;
    m_noted = true;
    m_err << "Zentrik: " << note << "\n";
  }

 private:
  std::ostream& m_out;
  std::ostream& m_err;
  bool m_sending = false;
  bool m_noted = false;
  std::string m_problem;
};

std::string NoSampleText(NoSampleReason reason) {
  switch (reason) {
    case NoSampleReason::kChecksumError:
      return DescribeSyncResult(SYNC_CHECKSUM_ERROR, "", "").status + " Nothing was sent to chrony.";
    case NoSampleReason::kNotDatedFromBurst:
      return "No pause before the receiver's burst was seen, so its start could not be dated; nothing was sent "
             "to chrony. A burst that fills the whole second leaves no pause: a higher baud rate or fewer "
             "sentences make one.";
    case NoSampleReason::kNoSuchMoment: {
      SyncFailure impossible;
      impossible.strongest = TimeSentenceFault::kNoSuchMoment;
      return SyncFailedText(impossible);
    }
    case NoSampleReason::kNone: break;
  }
  return {};
}

}  // namespace

int RunFeedChrony(const HeadlessSettings& settings, const std::string& socketPath, std::ostream& out,
                  std::ostream& err) {
  std::string failure;
  const std::unique_ptr<RefclockSocket> chrony = OpenRefclockSocket(socketPath, failure);
  if (!chrony) {
    err << "Zentrik: chrony's socket " << socketPath << ": " << failure << "\n";
    return EXIT_FAILED;
  }
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  CFeedReport report(out, err);
  out << "Zentrik: feeding chrony at " << socketPath << " from " << settings.sentence << " on " << settings.port
      << "; it never sets the clock itself\n";
  out.flush();
  for (;;) {
    // Taken before the read starts, as the pause after a failed read counts from here: one that
    // fails after 200 ms waits 800 ms more.
    const auto runStart = std::chrono::steady_clock::now();
    StartSyncRead(settings.sentence, settings.port, settings.lineParams, &window);
    if (ReportPortFailure(settings.port, GetPortFailure(), err)) return EXIT_PORT_ERROR;
    const std::optional<UINT> message =
        window.WaitForMessage(std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds));
    if (message == WM_CLOSE) {
      ClosePort();
      return EXIT_OK;
    }
    if (message != WM_PORT_SYNC_FOUND) {
      // Stopped first: a reader still at work is still gathering what it saw.
      ClosePort();
      const SyncFailure& seen = GetSyncFailure();
      // An empty message means the wait ran out, and that text is given the time limit; a read
      // that ended by itself is described without it.
      report.NoneSent(message ? SyncFailedText(seen) : SyncFailureLine(seen, settings.timeoutSeconds));
      // A port that fails every read at once is not asked again at once.
      if (window.WaitForMessage(runStart + std::chrono::seconds(1)) == WM_CLOSE) return EXIT_OK;
      continue;
    }
    const std::optional<FoundBurst> found = TakeFoundBurst();
    ClosePort();
    // value() throws on an empty result, so this relies on a found message having its burst.
    const BurstReading reading = ReadFoundBurst(found.value(), settings.receiverDelay, settings.ignoreChecksumError);
    if (!reading.sample) {
      report.NoneSent(NoSampleText(reading.whyNone));
      continue;
    }
    if (reading.timeSentencesDisagree) report.Note(kTimeSentencesDisagreeNote);
    // A failed send does not end the feed: it is reported like a missing sample, and the next one
    // is tried on the same socket.
    if (chrony->Send(*reading.sample, failure)) {
      report.Sent(*reading.sample);
    } else {
      report.NoneSent("chrony's socket " + socketPath + ": " + failure);
    }
  }
}
