/*
 * Turns the findings of a receiver search into the sentences and labels shown to the user, and the
 * chosen settings into one line. PortFindingText words a single port, and SearchResultText builds
 * its answer on that text for the first finding in the list, so the order of the list decides what
 * is reported. The functions keep no state; the speeds and the listening time come from the
 * search's own constants, so the texts follow when those change.
 */
#include "report/receiver_search_texts.h"

#include "nmea/time_sentence_kinds.h"

#include <string>

namespace {

// The set yields its words sorted and without duplicates, so the same sentences read the same in
// whatever order they were heard. No space is put before the first word.
std::string Joined(const std::set<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Takes the ends of the list, so it states the true range only while kSearchSpeeds runs from the
// slowest speed to the fastest.
std::string SpeedRange() {
  return std::to_string(kSearchSpeeds.front()) + " to " + std::to_string(kSearchSpeeds.back()) + " baud";
}

}  // namespace

std::string PortFindingText(const PortFinding& finding) {
  switch (finding.outcome) {
    case PortOutcome::kReceiver: {
      std::string text = finding.port;
      text += finding.ignoresSpeed ? " at any speed (it ignores the line's setting)"
                                   : " at " + std::to_string(finding.baud) + " baud";
      if (!finding.heard.talkers.empty()) {
        text += (finding.heard.talkers.size() == 1 ? ", talker " : ", talkers ") + Joined(finding.heard.talkers);
      }
      text += finding.heard.timeSentences.empty() ? ", sends no time sentence"
                                                  : ", sends " + Joined(finding.heard.timeSentences);
      return text;
    }
    case PortOutcome::kNoNmea: return finding.port + ": bytes at " + SpeedRange() + ", none of them NMEA";
    case PortOutcome::kSilent: return finding.port + ": nothing came";
    // The reason is returned as it stands, without the port's name put before it as in the other
    // cases.
    case PortOutcome::kHeld:
    case PortOutcome::kFailed: return finding.reason;
  }
  return finding.port;
}

std::string PortFindingLabel(const PortFinding& finding) {
  switch (finding.outcome) {
    case PortOutcome::kReceiver: return "Receiver:";
    case PortOutcome::kNoNmea: return "No NMEA:";
    case PortOutcome::kSilent: return "Silent:";
    case PortOutcome::kHeld: return "Not opened:";
    case PortOutcome::kFailed: return "Failed:";
  }
  return "";
}

std::string SearchStartText(std::size_t ports) {
  // The time is one listening period for each speed; the number of ports does not enter it. The
  // cast to seconds drops any fraction.
  const auto longest = std::chrono::duration_cast<std::chrono::seconds>(kListenPerSpeed * kSearchSpeeds.size());
  return "Looking for a receiver on " + std::to_string(ports) + (ports == 1 ? " port" : " ports") + " at " +
         SpeedRange() + ", listening only; this takes up to " + std::to_string(longest.count()) + " s";
}

std::string SearchProgressText(std::size_t ports, int percent) {
  return "Looking for a receiver on " + std::to_string(ports) + (ports == 1 ? " port" : " ports") + " ... " +
         std::to_string(percent) + " %";
}

std::string SearchResultText(const std::vector<PortFinding>& findings) {
  // The findings must come best first: only the front one is looked at, so a receiver further back
  // would be reported as not found.
  if (!findings.empty() && findings.front().outcome == PortOutcome::kReceiver) {
    return "Receiver found: " + PortFindingText(findings.front()) + ".";
  }
  std::string text = "No receiver found on " + std::to_string(findings.size()) +
                     (findings.size() == 1 ? " port." : " ports.");
  // The best of the rest says most: NMEA-less bytes, then silence, then
  // a port that could not be searched.
  if (!findings.empty()) text += " " + PortFindingText(findings.front()) + ".";
  return text;
}

// `timeCmd` indexes kTimeSentenceKinds directly and must be a valid index of it. Parity, data bits
// and stop bit are fixed text here, not taken from the caller.
std::string StoredFindingText(const std::string& port, const std::string& baud, int timeCmd) {
  return "sPort=" + port + " sBaud=" + baud + " sParity=N sData=8 sStop=1 nTimeCmd=" + std::to_string(timeCmd) +
         " (" + std::string(kTimeSentenceKinds[static_cast<std::size_t>(timeCmd)]) + ")";
}

std::string SearchRefusedText(const std::string& port, bool capture) {
  // `capture` picks both the name of what holds the port and the advice: a capture can be stopped
  // by the user, while a synchronization is waited for.
  const std::string text = "The search for a receiver did not start: a " +
                           std::string(capture ? "capture" : "synchronization") + " is reading " + port + ". ";
  return text + (capture ? "Stop it with \"Read Port\" and choose \"" + std::string(kFindReceiverItem) + "\" again."
                         : "Choose \"" + std::string(kFindReceiverItem) + "\" again when it has ended.");
}
