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

// {"command":"history","exit_code":0,"file":"...","lines":[{"time":...}],
//  "drift":{"ppm":3.3,...},"failure":null}: every line the file holds,
// oldest first.
std::string HistoryJson(int exitCode, const std::string& path, const std::vector<SyncRecord>& history,
                        const std::optional<DriftEstimate>& drift, const std::optional<std::string>& failure) {
  CJsonWriter json;
  json.BeginObject()
      .Field("command", "history")
      .Field("exit_code", exitCode)
      .Field("file", path.empty() ? std::nullopt : std::optional<std::string>(path))
      .BeginArray("lines");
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
  const std::string path = SyncHistoryPath();
  const std::chrono::minutes interval(theOptions.GetEvery());
  const bool json = form == ResultForm::kJson;
  if (const auto unreadable = HistoryReadFailure(path)) {
    const std::string line = "the history could not be read: " + *unreadable;
    if (json) out << HistoryJson(EXIT_FAILED, path, {}, std::nullopt, line) << "\n";
    err << "Zentrik: " << line << "\n";
    return EXIT_FAILED;
  }
  const std::vector<SyncRecord> history = ReadSyncHistory(path);
  if (json) {
    out << HistoryJson(EXIT_OK, path, history, EstimateDrift(history, interval, ToClockMoment(now)), std::nullopt)
        << "\n";
  } else {
    out << HistoryText(path, history, ToClockMoment(now), interval);
  }
  return EXIT_OK;
}
