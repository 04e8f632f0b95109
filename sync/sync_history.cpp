/*
 * Turns synchronisation records into tab-separated lines and back, and looks after the file that
 * holds them. AppendSyncRecord formats a record, appends it, then has KeepWithinBound trim the
 * file. ReadSyncHistory hands each line to ParseSyncRecord and drops those it refuses, so one
 * damaged line does not cost the rest. It gives an empty list both for a missing file and for one
 * that cannot be opened; HistoryReadFailure tells the two apart. Nothing is cached between calls,
 * and an empty path stands for no history.
 */
#include "sync/sync_history.h"

#include "platform/append_file.h"
#include "platform/file_replacement.h"
#include "platform/state_folder.h"
#include "sync/sync_result.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

using std::chrono::milliseconds;

// A tab or line end inside a text would change the number of fields or lines, and ParseSyncRecord
// refuses a line that has not exactly six fields.
std::string OneField(std::string text) {
  std::ranges::replace_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

std::string Number(const std::optional<long long>& value) { return value ? std::to_string(*value) : std::string(); }

// `ok` is only ever lowered here, so one flag can gather the outcome of several calls. An empty
// text is a value left out, not an error, which is how Number writes a nullopt.
std::optional<long long> ParseNumber(std::string_view text, bool& ok) {
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end is checked too, because from_chars stops quietly at the first character that does not
  // fit: "12x" would otherwise pass as 12.
  if (error != std::errc() || end != text.data() + text.size()) ok = false;
  return value;
}

std::optional<std::chrono::sys_time<milliseconds>> ParseTime(std::string_view text) {
  int year = 0;
  unsigned month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  char zulu = 0;
  const std::string copy(text);
  // The widths in the format are only upper limits, so "2027-1-4" would scan as well; the length
  // of 24 refuses such short forms.
  if (copy.size() != 24 || std::sscanf(copy.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d.%3d%c", &year, &month, &day, &hour,
                                       &minute, &second, &millisecond, &zulu) != 8 || zulu != 'Z') {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // Scanning checks no ranges: 30 February is caught by date.ok(), and a leap second written as 60
  // is refused. Three digits of milliseconds cannot exceed 999.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second) + milliseconds(millisecond);
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Past its bound the file keeps its newer half, from a line's start: written
// anew beside it and renamed over it, so a failure leaves it as it was.
void KeepWithinBound(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size <= kMaxHistoryBytes) return;
  const std::string bytes = Contents(path);
  // With 2,097,200 bytes the search starts at offset 1,048,624 and the text after the next line
  // end is kept, a little under 1 MiB. Had the read come back empty, the unsigned subtraction
  // would wrap past the end, find would give npos and the file would stay untouched.
  const std::size_t cut = bytes.find('\n', bytes.size() - kMaxHistoryBytes / 2);
  if (cut == std::string::npos) return;
  // The outcome is not passed on, since the record is already written; after a failure the next
  // append finds the file still too large and tries again.
  ReplaceFileContents(path, bytes.substr(cut + 1), std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

}  // namespace

// Goes by the stored word, so it also works for records read from a file; a word it does not know
// counts as a clock not set.
bool SyncRecord::SetTheClock() const { return result == kHistoryOk || result == kHistoryChecksumIgnored; }

const char* HistoryResultWord(int syncResult) {
  switch (syncResult) {
    case SYNC_OK: return kHistoryOk;
    case SYNC_CHECKSUM_ERROR: return kHistoryChecksumError;
    case SYNC_OK_CHECKSUM_IGNORED: return kHistoryChecksumIgnored;
    // Takes SYNC_SET_TIME_ERROR and any code not listed. No code leads to kHistoryFailed or
    // kHistoryPortError.
    default: return kHistorySetTimeError;
  }
}

namespace {

std::string HistoryIn(const std::string& folder) {
  // Without this the result would be a bare "history.tsv", relative to the current directory.
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / "history.tsv").string();
}

}  // namespace

std::string SyncHistoryPath() { return HistoryIn(StateFolder()); }

std::string BootTaskHistoryPath() {
  const std::string folder = BootTaskStateFolder();
  // When both folders are the same, naming the file again would make a merged history show each of
  // its lines twice.
  return folder == StateFolder() ? std::string() : HistoryIn(folder);
}

std::string FormatHistoryTime(std::chrono::sys_time<milliseconds> at) {
  // Rounds down, not towards zero, so the time of day stays positive before 1970 too: 1 ms before
  // the epoch gives 1969-12-31 and 23:59:59.999.
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{at - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

std::string FormatSyncRecord(const SyncRecord& record) {
  return FormatHistoryTime(record.at) + "\t" + OneField(record.port) + "\t" + OneField(record.sentence) + "\t" +
         OneField(record.result) + "\t" + Number(record.stepMs) + "\t" + Number(record.mayBeLateMs);
}

std::optional<SyncRecord> ParseSyncRecord(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // The piece after the last tab is kept even when empty. A record with neither number ends in
    // two tabs and still counts six fields.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != 6) return std::nullopt;
  const auto at = ParseTime(fields[0]);
  if (!at || fields[3].empty()) return std::nullopt;
  bool ok = true;
  // Braced initialisers run from left to right and both numbers share `ok`, so it may be tested
  // only after the record is built.
  SyncRecord record{*at, std::string(fields[1]), std::string(fields[2]), std::string(fields[3]),
                    ParseNumber(fields[4], ok), ParseNumber(fields[5], ok)};
  if (!ok) return std::nullopt;
  return record;
}

// A last line that a crash cut short gets its line end first, so that this
// line is not glued to it.
std::optional<std::string> AppendSyncRecord(const SyncRecord& record, const std::string& path) {
  if (path.empty()) return std::string("there is no folder for the history (no home folder)");
  if (auto failure = MakeStateFolder(std::filesystem::path(path).parent_path().string())) return failure;
  std::error_code error;
  std::string line = FormatSyncRecord(record) + "\n";
  // A missing file sets `error` and an empty one has no last byte to look at; neither needs a line
  // end put first.
  if (const auto size = std::filesystem::file_size(path, error); !error && size > 0) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(-1, std::ios::end);
    // If the file cannot be opened for reading, get() gives end of file and a line end is added as
    // well. At worst that leaves a blank line, which the reader skips.
    if (file.get() != '\n') line.insert(0, "\n");
  }
  if (auto failure = AppendToFile(path, line)) return path + ": " + *failure;
  KeepWithinBound(path);
  return std::nullopt;
}

bool HistoryIsThere(const std::string& path) {
  std::error_code error;
  // Only a definite "not found" counts as missing. A path that may not be looked at counts as
  // there, and HistoryReadFailure then gives the reason.
  return !path.empty() && std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found;
}

// In time order, each history's own order kept for lines of one time. A
// clock set back far leaves a line earlier than the one above it: its step
// is too large for a drift, which starts anew after it wherever it stands.
std::vector<SyncRecord> MergedHistory(const std::vector<SyncRecord>& first, const std::vector<SyncRecord>& second) {
  std::vector<SyncRecord> merged = first;
  merged.insert(merged.end(), second.begin(), second.end());
  // `first` was copied in ahead of `second`, so at equal times its lines come first.
  std::ranges::stable_sort(merged, {}, &SyncRecord::at);
  return merged;
}

std::optional<std::string> HistoryReadFailure(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A folder on the way that may not be passed is no missing file.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  // On Linux a directory can be opened as a stream and fails only when read, so it has to be named
  // before the open is tried.
  if (!error && status.type() == std::filesystem::file_type::directory) {
    error = std::make_error_code(std::errc::is_a_directory);
  }
  // The stream keeps no reason for a failed open, so errno is read at once, before another call
  // can overwrite it.
  if (!error && !std::ifstream(path, std::ios::binary)) error.assign(errno, std::generic_category());
  if (!error) return std::nullopt;
  return path + ": " + error.message();
}

// Only whole lines: one without its line end was cut short.
std::vector<SyncRecord> ReadSyncHistory(const std::string& path) {
  std::vector<SyncRecord> records;
  if (path.empty()) return records;
  const std::string bytes = Contents(path);
  for (std::size_t start = 0;;) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) break;
    std::string_view line(bytes.data() + start, end - start);
    // Left in place, the '\r' would become part of the last field, and "0\r" is not a whole
    // number, so the record would be lost.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto record = ParseSyncRecord(line)) records.push_back(std::move(*record));
    start = end + 1;
  }
  return records;
}
