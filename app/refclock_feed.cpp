#include "app/refclock_feed.h"

#include "app/exit_codes.h"
#include "app/waiting_command.h"
#include "platform/ntp_shm.h"
#include "platform/refclock_socket.h"
#include "report/json_writer.h"
#include "report/result_texts.h"
#include "serial/message_queue.h"
#include "serial/port_messages.h"
#include "serial/serial_link.h"
#include "sync/burst_reading.h"
#include "sync/sync_result.h"
#include "sync/time_sync.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <optional>

namespace {

// Where a feed's samples go, as its texts name it.
struct FeedTarget {
  std::string command;  // "feed-chrony", as its JSON names it
  std::string service;  // "chrony": samples go to it, nothing was sent to it
  std::string intake;   // "chrony at /run/chrony.meridane.sock": what the feed feeds
  std::string failing;  // what a send that fails names: "chrony's socket /run/chrony.meridane.sock"
};

// Says each state of the feed once, when it begins: the first sample that
// reaches the service after none did, and each new reason why none does.
class CFeedReport {
 public:
  CFeedReport(const FeedTarget& target, ResultForm form, std::ostream& out, std::ostream& err)
      : m_target(target), m_json(form == ResultForm::kJson), m_out(out), m_err(err) {}

  // The feed could not have its port: the window's lines on `err`, and the
  // failure as JSON.
  void PortFailed(const HeadlessSettings& settings, const std::string& failure) {
    if (m_json) {
      m_out << PortFailureJson(m_target.command, settings.port, failure) << "\n";
      m_out.flush();
    }
    ReportPortFailure(settings.port, failure, m_err);
  }

  void Start(const HeadlessSettings& settings) {
    if (m_json) return;
    m_out << "Zentrik: feeding " << m_target.intake << " from " << settings.sentence << " on " << settings.port
          << "; it never sets the clock itself\n";
    m_out.flush();
  }

  // A dated burst's sample, and whether the service took it (`failure` says
  // why not).
  void Sample(const RefclockSample& sample, bool sent, const std::string& failure) {
    if (m_json) PrintJson(sample, sent, failure);
    if (!sent) {
      NoneSent(m_target.failing + ": " + failure);
      return;
    }
    if (m_sending) return;
    m_sending = true;
    m_problem.clear();
    if (m_json) return;
    m_out << "Zentrik: samples go to " << m_target.service << "; the first says this clock is " << std::fixed
          << std::setprecision(3) << std::abs(sample.offsetSeconds) * 1000.0 << " ms "
          << (sample.offsetSeconds < 0 ? "ahead" : "behind") << "\n";
    m_out.flush();
  }

  void NoneSent(const std::string& problem) {
    m_sending = false;
    if (problem == m_problem) return;
    m_problem = problem;
    m_err << "Zentrik: " << problem << "\n";
    m_err.flush();
  }

  void Note(const std::string& note) {
    if (m_noted) return;
    m_noted = true;
    m_err << "Zentrik: " << note << "\n";
  }

  const FeedTarget& Target() const { return m_target; }

 private:
  // {"system_time":"2027-03-14T01:02:03.045678Z","offset_ms":-62.500,"sent":true}
  void PrintJson(const RefclockSample& sample, bool sent, const std::string& failure) {
    CJsonWriter json;
    json.BeginObject()
        .Field("system_time", UtcText(sample.systemTime))
        .Field("offset_ms", sample.offsetSeconds * 1000.0, 3)
        .Field("sent", sent);
    if (!sent) json.Field("failure", failure);
    m_out << json.EndObject().Text() << "\n";
    m_out.flush();
  }

  static std::string UtcText(std::chrono::sys_time<std::chrono::microseconds> moment) {
    using namespace std::chrono;
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<microseconds> time{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
  }

  const FeedTarget m_target;
  const bool m_json;
  std::ostream& m_out;
  std::ostream& m_err;
  bool m_sending = false;
  bool m_noted = false;
  std::string m_problem;
};

std::string NoSampleText(NoSampleReason reason, const std::string& service) {
  switch (reason) {
    case NoSampleReason::kChecksumError:
      return DescribeSyncResult(SYNC_CHECKSUM_ERROR, "", "").status + " Nothing was sent to " + service + ".";
    case NoSampleReason::kNotDatedFromBurst:
      return "No pause before the receiver's burst was seen, so its start could not be dated; nothing was sent "
             "to " + service + ". A burst that fills the whole second leaves no pause: a higher baud rate or "
             "fewer sentences make one.";
    case NoSampleReason::kNoSuchMoment: {
      SyncFailure impossible;
      impossible.strongest = TimeSentenceFault::kNoSuchMoment;
      return SyncFailedText(impossible);
    }
    case NoSampleReason::kNone: break;
  }
  return {};
}

// Why the feed has sent nothing since its last sample, where what came
// says: sentences of the kind without a true time, another talker's, true
// times whose bursts showed no start. Nullopt while nothing says.
std::optional<std::string> NoSampleReasonOf(const SyncFailure& seen, const std::string& service) {
  if (seen.strongest == TimeSentenceFault::kNone && seen.twinKind.empty() && seen.notBurstsOwn == 0) {
    if (seen.notDatedFromStart > 0) return NoSampleText(NoSampleReason::kNotDatedFromBurst, service);
    return std::nullopt;
  }
  return SyncFailedText(seen);
}

// What a feed that has sent nothing for its timeout says: the reason, or
// what came.
std::string NothingSentText(const SyncFailure& seen, const HeadlessSettings& settings, const std::string& service) {
  const std::optional<std::string> reason = NoSampleReasonOf(seen, service);
  return reason ? *reason : SyncFailureLine(seen, settings.timeoutSeconds) + " Nothing was sent to " + service + ".";
}

// Each burst the feed run has handed up, to the service.
void SendBursts(const HeadlessSettings& settings, RefclockSink& sink, CFeedReport& report) {
  while (const std::optional<FoundBurst> found = TakeFoundBurst()) {
    const BurstReading reading = ReadFoundBurst(*found, settings.receiverDelay, settings.ignoreChecksumError);
    if (!reading.sample) {
      report.NoneSent(NoSampleText(reading.whyNone, report.Target().service));
      continue;
    }
    if (reading.timeSentencesDisagree) report.Note(kTimeSentencesDisagreeNote);
    std::string failure;
    const bool sent = sink.Send(*reading.sample, failure);
    report.Sample(*reading.sample, sent, failure);
  }
}

// A receiver that went away (unplugged, its adapter enumerated anew) is
// waited for: its port is tried again every 2 s until it opens, the reason
// said once. False when a signal ended the wait.
bool WaitForThePortAgain(const HeadlessSettings& settings, CMessageQueue& window, CFeedReport& report) {
  constexpr std::chrono::seconds kRetry{2};
  report.NoneSent(PortFailedText(settings.port) + " Waiting for it to come back.");
  for (;;) {
    if (window.WaitForMessage(std::chrono::steady_clock::now() + kRetry) == WM_CLOSE) return false;
    StartFeedRead(settings.sentence, settings.port, settings.lineParams, &window);
    const std::optional<std::string>& failure = GetPortFailure();
    if (!failure) return true;
    std::string line = PortInitiationFailureText(settings.port, *failure);
    std::replace(line.begin(), line.end(), '\n', ' ');
    report.NoneSent(line + " Waiting for it to come back.");
  }
}

// The one loop of both feeds: `sink` is the only difference. One feed run
// reads the receiver for as long as the feed runs, and each burst it dates
// from its start is a sample; the service's own filter chooses among them.
int RunRefclockFeed(const HeadlessSettings& settings, RefclockSink& sink, CFeedReport& report) {
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  report.Start(settings);
  StartFeedRead(settings.sentence, settings.port, settings.lineParams, &window);
  if (const std::optional<std::string>& failure = GetPortFailure()) {
    report.PortFailed(settings, *failure);
    return EXIT_PORT_ERROR;
  }
  // Why no sample goes is looked at every second, and said once it is
  // known; a port that sends nothing of use is named after the timeout.
  constexpr std::chrono::seconds kLookAgain{1};
  auto lastSample = std::chrono::steady_clock::now();
  for (;;) {
    const std::optional<UINT> message = window.WaitForMessage(std::chrono::steady_clock::now() + kLookAgain);
    if (message == WM_CLOSE) {
      ClosePort();
      return EXIT_OK;
    }
    if (message == WM_PORT_SYNC_FOUND) {
      SendBursts(settings, sink, report);
      lastSample = std::chrono::steady_clock::now();
      continue;
    }
    if (message == WM_PORT_SYNC_FAILED) {
      ClosePort();
      if (!WaitForThePortAgain(settings, window, report)) return EXIT_OK;
      lastSample = std::chrono::steady_clock::now();
      continue;
    }
    const SyncFailure seen = GetSyncFailure();
    const std::string& service = report.Target().service;
    if (std::chrono::steady_clock::now() - lastSample >= std::chrono::seconds(settings.timeoutSeconds)) {
      report.NoneSent(NothingSentText(seen, settings, service));
    } else if (const std::optional<std::string> reason = NoSampleReasonOf(seen, service)) {
      report.NoneSent(*reason);
    }
  }
}

// A feed whose intake could not be had: its line on `err`, and as JSON an
// object that says so.
int IntakeFailed(const char* command, const std::string& line, ResultForm form, std::ostream& out, std::ostream& err) {
  if (form == ResultForm::kJson) {
    CJsonWriter json;
    out << json.BeginObject().Field("command", command).Field("exit_code", EXIT_FAILED).Field("failure", line)
               .EndObject().Text()
        << "\n";
  }
  err << "Zentrik: " << line << "\n";
  return EXIT_FAILED;
}

}  // namespace

int RunFeedChrony(const HeadlessSettings& settings, const std::string& socketPath, std::ostream& out,
                  std::ostream& err, ResultForm form) {
  std::string failure;
  const std::unique_ptr<RefclockSink> chrony = OpenRefclockSocket(socketPath, failure);
  if (!chrony) return IntakeFailed("feed-chrony", "chrony's socket " + socketPath + ": " + failure, form, out, err);
  CFeedReport report({"feed-chrony", "chrony", "chrony at " + socketPath, "chrony's socket " + socketPath}, form,
                     out, err);
  return RunRefclockFeed(settings, *chrony, report);
}

int RunFeedShm(const HeadlessSettings& settings, int unit, std::ostream& out, std::ostream& err, ResultForm form) {
  std::string failure;
  const std::unique_ptr<RefclockSink> segment = OpenNtpShmSegment(unit, failure);
  if (!segment) return IntakeFailed("feed-shm", "NTP shared memory: " + failure, form, out, err);
  char key[16];
  std::snprintf(key, sizeof key, "0x%08X", kNtpShmKeyBase + static_cast<unsigned>(unit));
  const std::string service = "NTP shared memory unit " + std::to_string(unit);
  CFeedReport report({"feed-shm", service, service + " (key " + key + ")", service}, form, out, err);
  return RunRefclockFeed(settings, *segment, report);
}
