/*
 * Counts the sentences of known prefixes in a capture, how many fail their checksum and which
 * kinds occur, then turns the results into a percentage and text. TallyCapture returns the counts
 * and adds the kinds to the caller's set; ChecksumErrorPercent reads the former, FormatKindList
 * the latter, and IsZdaDetected searches the resulting list.
 */
#include "nmea/capture_scan.h"

#include "nmea/ascii_upper.h"
#include "nmea/sentence.h"
#include "nmea/stream_framer.h"

#include <cstddef>

std::vector<std::string> MonitorPrefixes() {
  return {"$LC", "$GP", "$TR", "$AP", "$HC", "$RA", "$SD", "$VW", "$PG",
          // The talkers of current multi-constellation receivers: combined,
          // GLONASS, Galileo, BeiDou (two ways), QZSS (two ways) and NavIC.
          "$GN", "$GL", "$GA", "$GB", "$BD", "$GQ", "$QZ", "$GI"};
}

int IsKnownPrefix(const std::vector<std::string>& prefixes, const std::string& prefix) {
  const std::string upper = ToUpperAscii(prefix);
  for (const std::string& known : prefixes) {
    if (ToUpperAscii(known) == upper) return 1;
  }
  return 0;
}

CaptureTally TallyCapture(const std::string& capture, const std::vector<std::string>& prefixes,
                          std::set<std::string>& kinds) {
  constexpr std::size_t kKindLength = 6;
  CaptureTally tally;
  for (const Frame& frame : FramesOf(capture)) {
    if (frame.kind != Frame::Kind::Sentence) continue;
    const std::string& sentence = frame.sentence;
    if (IsKnownPrefix(prefixes, sentence.substr(0, 3)) == 0) continue;
    ++tally.recognised;
    // The kind is '$', talker and type, as in "$GPRMC"; a shorter sentence is entered whole. The
    // set is not cleared here, so kinds from earlier captures stay in it.
    kinds.insert(ToUpperAscii(sentence.substr(0, kKindLength)));
    if (IsChecksumValid(sentence) == 0) ++tally.checksumErrors;
  }
  return tally;
}

int ChecksumErrorPercent(const CaptureTally& tally) {
  if (tally.recognised == 0) return 0;
  double percent = tally.checksumErrors * 100.0 / tally.recognised;
  // One error in 300 gives 0.33, which the cast alone would show as 0; two in three give 66.67,
  // shown as 66.
  if (percent > 0.0 && percent <= 1.0) percent = 1.0;
  return static_cast<int>(percent);
}

std::string FormatKindList(const std::set<std::string>& kinds) {
  std::string list;
  for (const std::string& kind : kinds) list += kind + "\r\n";
  return list;
}

int IsZdaDetected(const std::string& kindList, const std::string& shownText) {
  const bool found = kindList.find("GPZDA") != std::string::npos || shownText.find("GPZDA") != std::string::npos;
  return found ? 1 : 0;
}
