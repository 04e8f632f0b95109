// The NMEA monitor's analysis of one capture: which sentence kinds it holds
// and what share of the recognised sentences fail the checksum.
#pragma once

#include <set>
#include <string>
#include <vector>

struct CaptureTally {
  int recognised = 0;
  int checksumErrors = 0;
};

// The sentence prefixes the monitor recognises, in the order it checks them.
// "$ZQ" is deliberately absent: such sentences are not tallied.
std::vector<std::string> MonitorPrefixes();

// 1 when `prefix` equals one of `prefixes` regardless of letter case, else 0.
int IsKnownPrefix(const std::vector<std::string>& prefixes, const std::string& prefix);

// Frames the capture (stream_framer.h) and, for each sentence of a known
// prefix, adds its upper-case kind to `kinds` and tests its checksum. A
// sentence the capture cut off at its end (its line end had not come) is no
// sentence of the receiver's to count; a damaged one (a '*' missing, a NUL)
// is counted as failing, and the next sentence after it counts on its own.
CaptureTally TallyCapture(const std::string& capture, const std::vector<std::string>& prefixes,
                          std::set<std::string>& kinds);

// Checksum errors as a whole percentage, cut toward zero, except that any
// error share up to one percent shows as 1 so a rare error is never hidden.
// A capture with no recognised sentence shows 0.
int ChecksumErrorPercent(const CaptureTally& tally);

// The kinds in ascending byte order, each followed by CR LF.
std::string FormatKindList(const std::set<std::string>& kinds);

// Whether a GPZDA sentence has been seen: 1 when "GPZDA", letter case as
// written, occurs in the kind list or in the shown text, else 0. The text
// counts too, so a ZDA sentence too near a capture's end to be tallied, or
// the sentence a synchronisation used, is seen all the same.
int IsZdaDetected(const std::string& kindList, const std::string& shownText);
