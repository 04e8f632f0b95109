/*
 * Reads the program's own history and the boot task's, and prints them as text or as one JSON
 * object. The settings are loaded first, because the stored interval goes into the drift estimate.
 * Both files are tested for a read failure before either is read, so a failure gives one error
 * result and no partial history. In the JSON the two histories are listed apart, while the drift
 * is estimated over both merged.
 */
#include "app/history_command.h"

#include "app/exit_codes.h"
#include "app/zentrik_app.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "report/history_report.h"
#include "report/json_writer.h"
#include "settings/options.h"
#include "sync/drift_estimate.h"
#include "sync/sync_history.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// Adds a "lines" array to the object the caller has open, so the caller must have begun one and
// must end it. It serves both the top level and "boot_task"; an empty history gives an empty
// array.
void LinesJson(CJsonWriter& json, const std::vector<SyncRecord>& history) {
  json.BeginArray("lines");
  for (const SyncRecord& record : history) {
    json.BeginObject()
        .Field("time", FormatHistoryTime(record.at))
        .Field("port", record.port)
        .Field("sentence_kind", record.sentence)
        .Field("result", record.result)
        .Field("clock_set", record.SetTheClock())
        .Field("step_ms", record.stepMs)
        .Field("may_be_late_ms", record.mayBeLateMs)
        .EndObject();
  }
  json.EndArray();
}

// {"command":"history","exit_code":0,"file":"...","lines":[{"time":...}],
//  "boot_task":{"file":"...","lines":[...]},"drift":{"ppm":3.3,...},
//  "failure":null}: every line each file holds, oldest first; the boot
// task's null where it has none; the drift from both.
std::string HistoryJson(int exitCode, const HistorySource& own, const std::optional<HistorySource>& bootTask,
                        const std::optional<DriftEstimate>& drift, const std::optional<std::string>& failure) {
  CJsonWriter json;
  json.BeginObject()
      .Field("command", "history")
      .Field("exit_code", exitCode)
      .Field("file", own.path.empty() ? std::nullopt : std::optional<std::string>(own.path));
  LinesJson(json, own.records);
  // The keys "boot_task" and "drift" are written in either case, as null when there is nothing to
  // tell, so a script finds the same keys in each result.
  if (bootTask) {
    json.BeginObject("boot_task").Field("file", bootTask->path);
    LinesJson(json, bootTask->records);
    json.EndObject();
  } else {
    json.NullField("boot_task");
  }
  if (drift) {
    json.BeginObject("drift")
        .Field("ppm", drift->ppm, 3)
        .Field("seconds_per_day", drift->secondsPerDay, 3)
        .Field("synchronizations", drift->synchronisations)
        .Field("span_s", static_cast<long long>(drift->span.count()))
        .EndObject();
  } else {
    json.NullField("drift");
  }
  return json.Field("failure", failure).EndObject().Text();
}

}  // namespace

int RunHistory(std::ostream& out, std::ostream& err, ResultForm form) {
  theApp.LoadSettings();
  SYSTEMTIME now;
  GetSystemTime(&now);
  HistorySource own{SyncHistoryPath(), {}};
  const std::string bootTaskPath = BootTaskHistoryPath();
  // The stored interval counts minutes: 90 stands for an hour and a half.
  const std::chrono::minutes interval(theOptions.GetEvery());
  const bool json = form == ResultForm::kJson;
  // The own history is tested first, so when neither file can be read only its failure is
  // reported.
  for (const std::string& path : {own.path, bootTaskPath}) {
    if (const auto unreadable = HistoryReadFailure(path)) {
      const std::string line = "the history could not be read: " + *unreadable;
      // The object names the own file with no lines even when the boot task's file is the one that
      // failed; the failure text tells what went wrong. The same line still goes to `err`.
      if (json) out << HistoryJson(EXIT_FAILED, {own.path, {}}, std::nullopt, std::nullopt, line) << "\n";
      err << "Zentrik: " << line << "\n";
      return EXIT_FAILED;
    }
  }
  own.records = ReadSyncHistory(own.path);
  std::optional<HistorySource> bootTask;
  // A boot task's file that is there but holds no records still gives an object with empty lines,
  // not null.
  if (HistoryIsThere(bootTaskPath)) bootTask = HistorySource{bootTaskPath, ReadSyncHistory(bootTaskPath)};
  if (json) {
    // The merged list serves the drift alone. Without a boot task's file it is simply the own
    // records.
    const std::vector<SyncRecord> all = bootTask ? MergedHistory(own.records, bootTask->records) : own.records;
    out << HistoryJson(EXIT_OK, own, bootTask, EstimateDrift(all, interval, ToClockMoment(now)), std::nullopt)
        << "\n";
  } else {
    out << HistoryText(own, bootTask, ToClockMoment(now), interval);
  }
  return EXIT_OK;
}
