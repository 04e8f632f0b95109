// The history through the real window: every synchronisation leaves its
// line in the history file, and the tray menu's "History" shows the steps
// of the last day and week and the drift, read from that file.
#include "framework/plot.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "res/resource_ids.h"
#include "sync/sync_history.h"
#include "tests/support/after_build.h"
#include "tests/ui/receiver_window_test.h"
#include "ui/history_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A quarter of an hour after the fixture's clock, on the same day of the
// year after the build.
const std::string kRmc = Sentence({"GPRMC", "121530.00", "A", "5232.1040", "N", "01324.4560", "E", "0.0", "0.0",
                                   AfterBuild("1506{YY}"), "", "", "A"});

class WindowHistoryTest : public ReceiverWindowTest {
 protected:
  ClockMoment Now() {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    return ToClockMoment(utc);
  }
  void Record(ClockMoment at, const char* result, std::optional<long long> stepMs) {
    ASSERT_EQ(AppendSyncRecord({at, "COM1", "$GPRMC", result, stepMs, std::nullopt}, m_historyFile), std::nullopt);
  }
};

TEST_F(WindowHistoryTest, EverySynchronisationLeavesItsLineWhateverItsResult) {
  const std::string missing = MakeCom2Missing();
  Start();
  ASSERT_TRUE(SyncNow(kRmc));
  Click(IDC_SYNC_NOW);
  SendNoTimeSentence();
  ASSERT_TRUE(WaitFor([this] { return Text(IDC_STATUS).starts_with("Synchronization failed."); }));
  Choose(IDC_PORT, "COM2");
  Click(IDC_SYNC_NOW);

  const std::vector<SyncRecord> history = ReadSyncHistory(m_historyFile);
  ASSERT_EQ(history.size(), 3U);
  EXPECT_EQ(history[0].result, kHistoryOk);
  EXPECT_EQ(history[0].port, "COM1");
  EXPECT_EQ(history[0].sentence, "$GPRMC");
  ASSERT_TRUE(history[0].stepMs);
  EXPECT_GT(*history[0].stepMs, 365LL * 24 * 3600 * 1000) << "a year ahead, as the receiver said";
  const auto sinceSet = history[0].at - ToClockMoment(m_clock.AcceptedSettings().back());
  EXPECT_GE(sinceSet, 0s) << "by the clock after it was set";
  EXPECT_LT(sinceSet, 5s);
  EXPECT_EQ(history[1].result, kHistoryFailed);
  EXPECT_EQ(history[1].stepMs, std::nullopt);
  EXPECT_EQ(history[2].result, kHistoryPortError);
  EXPECT_EQ(history[2].port, "COM2");
}

TEST_F(WindowHistoryTest, HistoryShowsTheStepsOfTheLastDayAndWeekAndTheDrift) {
  const ClockMoment now = Now();
  Record(now - std::chrono::days(3), kHistoryFailed, std::nullopt);
  Record(now - 6h, kHistoryOk, 0);
  Record(now - 4h, kHistoryOk, -24);
  Record(now - 2h, kHistoryOk, -24);
  Start();
  EXPECT_EQ(Dialog().GetHistoryWindow(), nullptr);
  Dialog().SendMessage(WM_COMMAND, ID_TRAY_HISTORY);
  CHistoryDlg* history = Dialog().GetHistoryWindow();
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(history->IsWindowVisible());

  const auto& day = dynamic_cast<CPlot&>(Control(*history, IDC_HISTORY_DAY)).GetPlot();
  ASSERT_EQ(day.points.size(), 3U);
  EXPECT_NEAR(day.points[0].where, 0.75, 0.001) << "6 h before now in a day";
  EXPECT_EQ(day.points[1].value, -24);
  EXPECT_EQ(day.high, 50);
  EXPECT_EQ(day.lowText, "-50 ms");
  const auto& week = dynamic_cast<CPlot&>(Control(*history, IDC_HISTORY_WEEK)).GetPlot();
  EXPECT_EQ(week.points.size(), 3U) << "the failure sets no step";
  EXPECT_EQ(week.startText, "7 days ago");
  // 48 ms gained in 4 h.
  EXPECT_EQ(::Text(*history, IDC_HISTORY_DRIFT),
            "+3.3 ppm: the clock gains 0.29 s a day (from 3 synchronizations over 4.0 hours)");
  EXPECT_EQ(::Text(*history, IDC_HISTORY_COUNTS), "Last day: 3 synchronizations, 0 failed. Last week: 4, 1 failed.");

  // Open, it follows each synchronisation; "Close" hides it.
  ASSERT_TRUE(SyncNow(kRmc));
  const auto& after = dynamic_cast<CPlot&>(Control(*history, IDC_HISTORY_DAY)).GetPlot();
  ASSERT_EQ(after.points.size(), 1U) << "the clock is a year on: only the new step is of the last day";
  EXPECT_GT(after.points[0].value, 0);
  ::Click(*history, IDCANCEL);
  EXPECT_FALSE(history->IsWindowVisible());
  Dialog().SendMessage(WM_COMMAND, ID_TRAY_HISTORY);
  EXPECT_EQ(Dialog().GetHistoryWindow(), history) << "the same window again";
  EXPECT_TRUE(history->IsWindowVisible());
}

TEST_F(WindowHistoryTest, AnEmptyHistorySaysWhatTheDriftNeeds) {
  Start();
  Dialog().SendMessage(WM_COMMAND, ID_TRAY_HISTORY);
  CHistoryDlg* history = Dialog().GetHistoryWindow();
  ASSERT_NE(history, nullptr);
  const auto& day = dynamic_cast<CPlot&>(Control(*history, IDC_HISTORY_DAY)).GetPlot();
  EXPECT_TRUE(day.points.empty());
  EXPECT_EQ(day.emptyText, "No synchronization set the clock in this time.");
  EXPECT_EQ(::Text(*history, IDC_HISTORY_DRIFT),
            "not known yet: it needs two synchronizations that set the clock, 10 min or more apart");
}

}  // namespace
