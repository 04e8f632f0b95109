#include "ui/history_dlg.h"

#include "framework/message_map.h"
#include "framework/plot.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "report/history_report.h"
#include "res/resource_ids.h"
#include "sync/drift_estimate.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

std::string Ms(double value) {
  const auto whole = static_cast<long long>(value);
  return (whole > 0 ? "+" : "") + std::to_string(whole) + " ms";
}

PlotData StepsPlot(const std::vector<PlottedStep>& steps, const char* szStart) {
  PlotData plot;
  for (const PlottedStep& step : steps) plot.points.push_back({step.where, step.stepMs});
  plot.high = StepRange(steps);
  plot.low = -plot.high;
  plot.highText = Ms(plot.high);
  plot.lowText = Ms(plot.low);
  plot.startText = szStart;
  plot.endText = "now";
  plot.emptyText = "No synchronization set the clock in this time.";
  return plot;
}

}  // namespace

const CMessageMap& CHistoryDlg::GetMessageMap() const {
  static const CMessageMapOf<CHistoryDlg> map{
      OnBnClicked(IDCANCEL, &CHistoryDlg::OnCloseButton),
  };
  return map;
}

// "Now" is the installed clock's, as the history's times are.
void CHistoryDlg::Refresh(int nEveryMinutes) {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  const HistoryTime now = ToClockMoment(utc);
  const std::vector<SyncRecord> history = ReadSyncHistory(m_sHistoryFile);
  auto* pDay = dynamic_cast<CPlot*>(GetDlgItem(IDC_HISTORY_DAY));
  auto* pWeek = dynamic_cast<CPlot*>(GetDlgItem(IDC_HISTORY_WEEK));
  pDay->SetPlot(StepsPlot(StepsWithin(history, now, std::chrono::hours(24)), "24 h ago"));
  pWeek->SetPlot(StepsPlot(StepsWithin(history, now, kDriftWindow), "7 days ago"));
  const std::chrono::minutes minimumSpan(nEveryMinutes);
  GetDlgItem(IDC_HISTORY_DRIFT)->SetWindowText(DriftText(EstimateDrift(history, minimumSpan, now), minimumSpan));
  GetDlgItem(IDC_HISTORY_COUNTS)->SetWindowText(HistoryCountsText(history, now));
}

void CHistoryDlg::OnCloseButton() { ShowWindow(SW_HIDE); }
