// Reading a receiver capture for replay: its lines, grouped into the bursts
// the receiver sent once a second.
#pragma once

#include <string>
#include <vector>

namespace nmeasim {

using ReplayBurst = std::vector<std::string>;

// The capture's lines in bursts, each line ending CR LF as on the wire (a
// file stored with LF alone gets its CR back). '#' lines are the recorder's
// comments and empty lines carry nothing; both are skipped. Throws
// std::runtime_error when the file cannot be read or holds no line.
std::vector<ReplayBurst> ReadReplayFile(const std::string& path);

// Captures hold no timing, so the bursts are found from the sentences' own
// UTC time fields (RMC, GGA, GNS, ZDA, GST, GBS and GLL carry one). A burst
// ends before a time-carrying sentence whose time differs from the burst's,
// or whose kind the burst already holds; the second rule splits receivers
// without a fix, whose time fields are all empty. Lines without a time
// (GSA, GSV, banners) stay with the burst they follow.
std::vector<ReplayBurst> GroupIntoBursts(const std::vector<std::string>& lines);

}  // namespace nmeasim
