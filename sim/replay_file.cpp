/*
 * Turns a capture file into bursts in two steps: the file is read into lines with uniform endings,
 * then the lines are cut wherever the sentences' own time fields show that a new second began. The
 * cut compares each time-carrying sentence with those already collected for the current burst.
 */
#include "sim/replay_file.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace nmeasim {

namespace {

// Keeps empty fields, so positions stay fixed, and returns at least one field even for empty text;
// TimeStampOf() relies on that for fields[0].
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

struct TimeStamp {
  std::string kind;  // the address, such as "GPRMC"
  std::string time;
};

// The kind and UTC time field of a time-carrying sentence, for example
// "$GPRMC,152505.00,A,..." gives {"GPRMC", "152505.00"}; nothing for others.
std::optional<TimeStamp> TimeStampOf(const std::string& line) {
  // A result of 0 means the line lacks its leading '$'; npos means it holds nothing else.
  const std::size_t start = line.find_first_not_of('$');
  if (start == 0 || start == std::string::npos) return std::nullopt;
  const std::vector<std::string> fields = SplitFields(line.substr(start, line.find_first_of("*\r\n") - start));
  const std::string kind = UpperCase(fields[0]);
  if (kind.size() < 5) return std::nullopt;

  const std::string type = kind.substr(kind.size() - 3);
  const bool timeFirst =
      type == "RMC" || type == "GGA" || type == "GNS" || type == "ZDA" || type == "GST" || type == "GBS";
  // Index 0 is the address itself, so it can stand for "no time field".
  const std::size_t index = timeFirst ? 1 : type == "GLL" ? 5 : 0;
  if (index == 0) return std::nullopt;
  // A sentence cut short before its time field still counts, with an empty time.
  return TimeStamp{kind, index < fields.size() ? fields[index] : ""};
}

}  // namespace

std::vector<ReplayBurst> GroupIntoBursts(const std::vector<std::string>& lines) {
  std::vector<ReplayBurst> bursts;
  std::vector<TimeStamp> stamps;  // of the burst being collected
  for (const std::string& line : lines) {
    const std::optional<TimeStamp> stamp = TimeStampOf(line);
    // The first line opens a burst even without a time. After RMC and GGA at 152505.00, an RMC at
    // 152506.00 opens the next one; with empty times, the second RMC does so by its kind.
    const bool startsBurst =
        bursts.empty() || (stamp && std::any_of(stamps.begin(), stamps.end(), [&](const TimeStamp& held) {
                             return held.time != stamp->time || held.kind == stamp->kind;
                           }));
    if (startsBurst) {
      bursts.emplace_back();
      stamps.clear();
    }
    bursts.back().push_back(line);
    if (stamp) stamps.push_back(*stamp);
  }
  return bursts;
}

std::vector<ReplayBurst> ReadReplayFile(const std::string& path) {
  // Binary mode leaves line endings untouched on every platform, so the CR is handled below alone.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the capture file " + path);

  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    lines.push_back(line + "\r\n");
  }
  if (lines.empty()) throw std::runtime_error("the capture file " + path + " holds no sentence");
  return GroupIntoBursts(lines);
}

}  // namespace nmeasim
