/*
 * Searches serial ports for a receiver and reports the findings as labelled lines or as one JSON
 * object. RunFind starts the search, waits on the message queue for its end, and treats the first
 * finding as the best. That entry decides the exit code and, when storing was asked for and it is
 * a receiver, the settings written. Storing comes before printing so that both forms can show what
 * was saved. A stopped or overdue search returns early with no findings shown.
 */
#include "app/find_command.h"

#include "app/exit_codes.h"
#include "app/waiting_command.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/serial_device_list.h"
#include "report/json_writer.h"
#include "report/receiver_search_texts.h"
#include "report/result_texts.h"
#include "serial/message_queue.h"
#include "serial/port_map.h"
#include "serial/receiver_search.h"
#include "settings/options.h"

#include <algorithm>
#include <chrono>
#include <iomanip>

namespace {

// Longer than any search takes: every speed of a port, and the time its
// open may wait for gpsd's answer, with room to spare.
constexpr auto kSearchLimit = kListenPerSpeed * kSearchSpeeds.size() + std::chrono::seconds(15);

void PrintField(std::ostream& out, const std::string& label, const std::string& text) {
  out << std::left << std::setw(18) << label << text << "\n";
}

const char* OutcomeName(PortOutcome outcome) {
  switch (outcome) {
    case PortOutcome::kReceiver: return "receiver";
    case PortOutcome::kNoNmea: return "no_nmea";
    case PortOutcome::kSilent: return "silent";
    case PortOutcome::kHeld: return "held";
    case PortOutcome::kFailed: return "failed";
  }
  return "";
}

std::vector<std::string> Listed(const std::set<std::string>& words) { return {words.begin(), words.end()}; }

// The window's settings for the receiver found best; what it sends decides
// the sentence, and a receiver that sends none of the clock setter's keeps
// the stored one.
struct StoredFinding {
  std::string port;
  std::string baud;
  // An index into kTimeSentenceKinds, as the options keep it.
  int timeCmd = 0;
};

StoredFinding StoreFinding(const PortFinding& best) {
  StoredFinding stored{best.port, std::to_string(best.baud), theOptions.GetTimeCmd()};
  if (const auto kind = PreferredTimeSentence(best.heard)) {
    // The position in the table is the stored value, so the third kind becomes 2; reordering the
    // table would change what saved settings mean.
    stored.timeCmd = static_cast<int>(std::ranges::find(kTimeSentenceKinds, *kind) - kTimeSentenceKinds.begin());
  }
  theOptions.SetPort(stored.port);
  theOptions.SetBaud(stored.baud);
  // The framing is set to 8N1 whatever was stored before; FindJson writes the same three values as
  // literals, so a change here needs one there.
  theOptions.SetParity("N");
  theOptions.SetData("8");
  theOptions.SetStop("1");
  theOptions.SetTimeCmd(stored.timeCmd);
  theOptions.Save();
  return stored;
}

// The findings are walked twice, so that each lands in exactly one list: receivers with what was
// heard, the rest with an outcome word and a reason. `exitCode` is also what RunFind returns, so
// it must be final before this is called.
std::string FindJson(int exitCode, std::size_t searched, const std::vector<PortFinding>& findings,
                     const std::optional<StoredFinding>& stored, const std::optional<std::string>& failure) {
  CJsonWriter json;
  json.BeginObject()
      .Field("command", "find")
      .Field("exit_code", exitCode)
      .Field("ports_searched", static_cast<long long>(searched))
      .BeginArray("receivers");
  for (const PortFinding& finding : findings) {
    if (finding.outcome != PortOutcome::kReceiver) continue;
    json.BeginObject()
        .Field("port", finding.port)
        .Field("name", ReadableDeviceName(finding.port))
        .Field("baud", static_cast<long long>(finding.baud))
        .Field("ignores_speed", finding.ignoresSpeed)
        .Field("talkers", Listed(finding.heard.talkers))
        .Field("time_sentences", Listed(finding.heard.timeSentences))
        .Field("sentence_kind", PreferredTimeSentence(finding.heard))
        .Field("sentences", finding.heard.sentences)
        .Field("checksum_errors", finding.heard.checksumErrors)
        .EndObject();
  }
  json.EndArray().BeginArray("others");
  for (const PortFinding& finding : findings) {
    if (finding.outcome == PortOutcome::kReceiver) continue;
    json.BeginObject()
        .Field("port", finding.port)
        .Field("outcome", OutcomeName(finding.outcome))
        .Field("reason", PortFindingText(finding))
        .EndObject();
  }
  json.EndArray();
  if (stored) {
    json.BeginObject("stored")
        .Field("sPort", stored->port)
        .Field("sBaud", stored->baud)
        .Field("sParity", "N")
        .Field("sData", "8")
        .Field("sStop", "1")
        .Field("nTimeCmd", stored->timeCmd)
        .EndObject();
  } else {
    // Written as null so that the key is there whether or not anything was stored.
    json.NullField("stored");
  }
  return json.Field("failure", failure).EndObject().Text();
}

}  // namespace

int RunFind(const FindRequest& request, std::ostream& out, std::ostream& err, ResultForm form) {
  const bool json = form == ResultForm::kJson;
  // Refused before any search starts; the JSON form still gets its object on `out`, and `err` gets
  // the text in both forms.
  if (request.port && PortGpsdSource(*request.port)) {
    const std::string failure = *request.port + ": a receiver of gpsd's, which finds its speed itself";
    if (json) out << PortFailureJson("find", *request.port, failure) << "\n";
    err << PortInitiationFailureText(*request.port, failure) << "\n";
    return EXIT_PORT_ERROR;
  }
  const std::vector<std::string> ports = request.port ? std::vector{*request.port} : SearchablePorts();
  if (!json) {
    out << SearchStartText(ports.size()) << "\n";
    out.flush();
  }
  // Registered for the whole search, so that a signal stops it with every
  // port closed and its settings back.
  CMessageQueue window;
  const CWaitingCommand waiting(window);
  CReceiverSearch search(ports, &window);
  // One deadline for the whole search, not one per message; the limit counts speeds, not ports.
  const auto deadline = std::chrono::steady_clock::now() + kSearchLimit;
  // An empty message is not WM_FIND_DONE, so the first pass is sure to run; a message not handled
  // here just leads to another wait.
  for (std::optional<UINT> message; message != WM_FIND_DONE;) {
    message = window.WaitForMessage(deadline);
    if (message == WM_CLOSE) {
      search.Stop();
      return EXIT_FAILED;
    }
    if (!message) {
      search.Stop();
      err << "Zentrik: the search for a receiver did not end within its time\n";
      return EXIT_FAILED;
    }
  }
  const std::vector<PortFinding> findings = search.Findings();
  // Depends on the search putting a receiver first if it found one; an empty list counts as not
  // found.
  const bool found = !findings.empty() && findings.front().outcome == PortOutcome::kReceiver;

  int exitCode = found ? EXIT_OK : EXIT_FAILED;
  std::optional<std::string> failure;
  if (!found) failure = SearchResultText(findings);
  // The one port asked for could not be had: as a command that cannot open
  // its port.
  if (request.port && !found && !findings.front().listened &&
      (findings.front().outcome == PortOutcome::kHeld || findings.front().outcome == PortOutcome::kFailed)) {
    // Only a port that was not listened to gets here; one that fails after listening keeps
    // EXIT_FAILED and the text from SearchResultText.
    exitCode = EXIT_PORT_ERROR;
    failure = findings.front().reason;
  }
  std::optional<StoredFinding> stored;
  if (found && request.store) stored = StoreFinding(findings.front());

  if (json) {
    out << FindJson(exitCode, ports.size(), findings, stored, failure) << "\n";
  } else {
    for (const PortFinding& finding : findings) PrintField(out, PortFindingLabel(finding), PortFindingText(finding));
    if (stored) PrintField(out, "Stored:", StoredFindingText(stored->port, stored->baud, stored->timeCmd));
  }
  // This code is set only with a named port and a failure text, so both dereferences hold.
  if (exitCode == EXIT_PORT_ERROR) {
    err << PortInitiationFailureText(*request.port, *failure) << "\n";
  } else if (failure) {
    err << "Zentrik: " << *failure << "\n";
  }
  return exitCode;
}
