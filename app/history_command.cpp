#include "app/history_command.h"

#include "app/exit_codes.h"
#include "app/zentrik_app.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "report/history_report.h"
#include "settings/options.h"
#include "sync/sync_history.h"

#include <chrono>

int RunHistory(std::ostream& out) {
  theApp.LoadSettings();
  SYSTEMTIME now;
  GetSystemTime(&now);
  const std::string path = SyncHistoryPath();
  out << HistoryText(path, ReadSyncHistory(path), ToClockMoment(now), std::chrono::minutes(theOptions.GetEvery()));
  return EXIT_OK;
}
