/*
 * Turns two synchronization histories, this user's and the boot task's, into two plots, a drift
 * line and counts. Refresh drives it all: it takes the present moment once, so that every figure
 * is measured from the same instant, reads both files, cuts the records to each plot's span and
 * passes the steps to StepsPlot for the points and labels. No records are kept between calls, so
 * the window shows what the last Refresh read.
 */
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

// The fraction is cut toward zero, and only a positive result gets a plus: 12.7 gives "+12 ms",
// -0.4 gives "0 ms".
std::string Ms(double value) {
  const auto whole = static_cast<long long>(value);
  return (whole > 0 ? "+" : "") + std::to_string(whole) + " ms";
}

PlotData StepsPlot(const std::vector<PlottedStep>& steps, const std::vector<PlottedStep>& bootTaskSteps,
                   const char* szStart) {
  PlotData plot;
  for (const PlottedStep& step : steps) plot.points.push_back({step.where, step.stepMs});
  for (const PlottedStep& step : bootTaskSteps) plot.secondPoints.push_back({step.where, step.stepMs});
  plot.pointsName = "this user";
  plot.secondName = "boot task";
  // The range is taken over both series together, so they share one scale, symmetric about zero: a
  // range of 250 is labelled "+250 ms" and "-250 ms".
  std::vector<PlottedStep> all = steps;
  all.insert(all.end(), bootTaskSteps.begin(), bootTaskSteps.end());
  plot.high = StepRange(all);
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

// "Now" is the installed clock's, as the history's times are. The boot
// task's history counts where its file is there, even with no line yet.
void CHistoryDlg::Refresh(int nEveryMinutes) {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  const HistoryTime now = ToClockMoment(utc);
  const std::vector<SyncRecord> history = ReadSyncHistory(m_sHistoryFile);
  const bool bBootTask = HistoryIsThere(m_sBootTaskHistoryFile);
  const std::vector<SyncRecord> bootTask = ReadSyncHistory(m_sBootTaskHistoryFile);
  auto* pDay = dynamic_cast<CPlot*>(GetDlgItem(IDC_HISTORY_DAY));
  auto* pWeek = dynamic_cast<CPlot*>(GetDlgItem(IDC_HISTORY_WEEK));
  const auto steps = [&](const std::vector<SyncRecord>& records, std::chrono::seconds span) {
    return StepsWithin(records, now, span);
  };
  pDay->SetPlot(StepsPlot(steps(history, std::chrono::hours(24)), steps(bootTask, std::chrono::hours(24)), "24 h ago"));
  pWeek->SetPlot(StepsPlot(steps(history, kDriftWindow), steps(bootTask, kDriftWindow), "7 days ago"));
  const std::chrono::minutes minimumSpan(nEveryMinutes);
  GetDlgItem(IDC_HISTORY_DRIFT)
      ->SetWindowText(DriftText(EstimateDrift(MergedHistory(history, bootTask), minimumSpan, now), minimumSpan));
  // The counts stay separate for each history, whereas the drift above is estimated from the two
  // merged.
  std::string sCounts = HistoryCountsText(history, now);
  if (bBootTask) sCounts += "\nBoot task: " + HistoryCountsText(bootTask, now);
  GetDlgItem(IDC_HISTORY_COUNTS)->SetWindowText(sCounts);
}

// Only hides the window: the object and its file paths remain for the next showing.
void CHistoryDlg::OnCloseButton() { ShowWindow(SW_HIDE); }
