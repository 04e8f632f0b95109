// The history of synchronisations: one line for every synchronisation,
// whatever its result (the window's, the timer's, a headless command's, a
// service's; a dry run and the demonstration excepted, whose clock is a
// stand-in), appended to history.tsv in the user's state folder
// (platform/state_folder.h); on Windows the boot task keeps its own in a
// folder that every user may read.
//
// A line is tab-separated: the time (UTC, "2027-01-04T13:02:07.412Z", by the
// clock after the synchronisation), the port, the sentence kind asked for,
// the result (one of the words below), the step the clock was set by in ms
// (empty when no time was decoded) and how late the clock may be in ms
// (empty when not known to be late). Tabs and line ends in a text become
// blanks. Each line is written in one append, so a crash leaves at most a
// last line cut short, which the reader passes over, as it passes over any
// line it cannot read. The file is kept under kMaxHistoryBytes: past that,
// its older half goes.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The results, as the history writes them.
inline constexpr char kHistoryOk[] = "ok";
inline constexpr char kHistoryChecksumIgnored[] = "ok-checksum-ignored";
inline constexpr char kHistoryChecksumError[] = "checksum-error";
inline constexpr char kHistorySetTimeError[] = "set-time-error";
inline constexpr char kHistoryFailed[] = "failed";        // no sentence with a true time
inline constexpr char kHistoryPortError[] = "port-error";  // the port could not be had

inline constexpr std::size_t kMaxHistoryBytes = 2 * 1024 * 1024;

struct SyncRecord {
  std::chrono::sys_time<std::chrono::milliseconds> at;
  std::string port;
  std::string sentence;  // such as "$GPRMC"
  std::string result;    // one of the words above
  std::optional<long long> stepMs;
  std::optional<long long> mayBeLateMs;

  // Whether this synchronisation set the clock.
  bool SetTheClock() const;
};

// The word for a CTimeSync::Synchronize result code (sync_result.h).
const char* HistoryResultWord(int syncResult);

// history.tsv in the state folder; empty where there is no state folder.
std::string SyncHistoryPath();
// The boot task's history.tsv (platform/state_folder.h), which this run
// shows beside its own; empty where there is none, and for the boot task's
// own runs, whose history SyncHistoryPath() is.
std::string BootTaskHistoryPath();

// Appends `record` to the history at `path`, making its folder when needed,
// and keeps the file within its bound. Nullopt when the line was written;
// else why not, for the caller to say where it says such things.
std::optional<std::string> AppendSyncRecord(const SyncRecord& record, const std::string& path = SyncHistoryPath());

// Every line of the history at `path` that can be read, oldest first; none
// when there is no file.
std::vector<SyncRecord> ReadSyncHistory(const std::string& path = SyncHistoryPath());
// Whether there is a file at `path`: a history, even of none yet.
bool HistoryIsThere(const std::string& path);
// The lines of two histories as one, oldest first: every synchronisation
// that set this computer's clock, whichever program's, is a step of its
// drift.
std::vector<SyncRecord> MergedHistory(const std::vector<SyncRecord>& first, const std::vector<SyncRecord>& second);
// Why the history at `path` is there but cannot be read ("/var/lib/meridane/
// history.tsv: Permission denied"); nullopt when it can be, or is not there,
// which is a history of none.
std::optional<std::string> HistoryReadFailure(const std::string& path);

// "2027-01-04T13:02:07.412Z", as a line gives its time.
std::string FormatHistoryTime(std::chrono::sys_time<std::chrono::milliseconds> at);

// One line, without its line end, and back.
std::string FormatSyncRecord(const SyncRecord& record);
std::optional<SyncRecord> ParseSyncRecord(std::string_view line);
