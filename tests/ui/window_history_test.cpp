// The history through the real window: every synchronisation leaves its
// line in the history file, and the tray menu's "History" shows the steps
// of the last day and week and the drift, read from that file.
#include "framework/plot.h"
#include "framework/shell_notify.h"
#include "platform/system_clock.h"
#include "platform/system_time_conversion.h"
#include "report/result_texts.h"
#include "res/resource_ids.h"
#include "sync/sync_history.h"
#include "tests/ui/receiver_window_test.h"
#include "ui/history_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kRmc = RmcAfterTheFixturesClock();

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
  // A line of the boot task's history, which reads the receiver on COM3.
  void RecordBootTask(ClockMoment at, const char* result, std::optional<long long> stepMs) {
    ASSERT_EQ(AppendSyncRecord({at, "COM3", "$GPRMC", result, stepMs, std::nullopt}, m_bootTaskHistoryFile),
              std::nullopt);
  }
  // What was told beside the tray icon, in turn.
  std::vector<std::string> Balloons() const {
    std::vector<std::string> texts;
    for (const CFakeTrayHost::Call& call : m_tray->Calls()) {
      if ((call.data.uFlags & NIF_INFO) != 0) texts.emplace_back(call.data.szInfo);
    }
    return texts;
  }
  HICON TrayPicture() const { return m_tray->Calls().back().data.hIcon; }
};

// The fixture's clock in a zone two hours ahead of UTC: the boot task's
// times are shown in local time, as every time the window shows.
constexpr std::int32_t kTwoHoursAhead = -120;

std::string LocalClockTime(ClockMoment utc) {
  const SYSTEMTIME local = ToSystemTime(utc + std::chrono::minutes(-kTwoHoursAhead));
  char text[24];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(local.wHour),
                static_cast<unsigned>(local.wMinute), static_cast<unsigned>(local.wSecond));
  return text;
}

const std::string kRefusal = "System Time set error. Please check user access level.";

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

// A standard account may not set the clock, and the boot task sets it: the
// refusal says so with the boot task's last result and when, and while that
// result set the clock it is no failure (icon, balloon). An empty history
// of the boot task's is no result: the refusal alone. Where the setting is
// not refused, the boot task has no part in the result.
TEST_F(WindowHistoryTest, ARefusedSettingShowsTheBootTasksLastResultWhereItHasOne) {
  m_bootTaskHistoryFile = m_historyFile + ".boot-task.tsv";
  std::ofstream(m_bootTaskHistoryFile).close();
  TIME_ZONE_INFORMATION zone;
  zone.Bias = kTwoHoursAhead;
  ASSERT_TRUE(m_clock.SetTimeZoneInformation(&zone));
  m_clock.RefuseSetTime(true);
  Start();
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_EQ(Text(IDC_STATUS), kRefusal);
  EXPECT_EQ(TrayPicture(), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_FAILED));

  const ClockMoment set = Now() - 4min;
  RecordBootTask(Now() - 14min, kHistoryOk, 40);
  RecordBootTask(set, kHistoryOk, 153);
  Dialog().ShowWindow(SW_HIDE);
  ASSERT_TRUE(SyncNow(kRmc));
  const std::string kept = "The boot task sets the clock: Synchronization OK. " + LocalClockTime(set) +
                           ", clock set by +153 ms.";
  EXPECT_EQ(Text(IDC_STATUS), kRefusal + " " + kept);
  SYSTEMTIME local = ToSystemTime(set + 2h);
  local.wMilliseconds = 0;
  EXPECT_EQ(Text(IDC_SYNC_TIME), FormatSyncTime(local)) << "when the boot task set the clock";
  EXPECT_EQ(Text(IDC_TIME_AFTER), "Null") << "this user's run set nothing";
  EXPECT_EQ(TrayPicture(), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_OK));
  const std::string tip = m_tray->TipOf(IDR_MAINFRAME);
  EXPECT_TRUE(tip.starts_with("System Time set error. ")) << tip;
  EXPECT_TRUE(tip.ends_with(": t" + kept.substr(1, kept.size() - 2))) << tip;
  EXPECT_LE(tip.size(), 127U);
  EXPECT_TRUE(Balloons().empty());
  EXPECT_EQ(ReadSyncHistory(m_historyFile).back().result, kHistorySetTimeError) << "this user's own line";

  // The boot task fails at the port, twice: told once beside the icon.
  RecordBootTask(Now() - 1min, kHistoryPortError, std::nullopt);
  ASSERT_TRUE(SyncNow(kRmc));
  const std::string failed = kRefusal + " The boot task sets the clock: The port COM3 initiation failure! " +
                             LocalClockTime(ReadSyncHistory(m_bootTaskHistoryFile).back().at) + ".";
  EXPECT_EQ(Text(IDC_STATUS), failed);
  EXPECT_EQ(Text(IDC_SYNC_TIME), "");
  EXPECT_EQ(TrayPicture(), LoadIcon(AfxGetInstanceHandle(), IDI_TRAY_FAILED));
  RecordBootTask(Now(), kHistoryPortError, std::nullopt);
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_EQ(Balloons(), std::vector<std::string>{failed});

  // An administrator's own synchronisation sets the clock: its own result.
  m_clock.RefuseSetTime(false);
  ASSERT_TRUE(SyncNow(kRmc));
  EXPECT_TRUE(Text(IDC_STATUS).starts_with("Synchronization OK. Clock set by +")) << Text(IDC_STATUS);
  EXPECT_EQ(Text(IDC_STATUS).find("boot task"), std::string::npos) << Text(IDC_STATUS);
}

// The boot task's steps beside this user's: drawn as a series of their own,
// counted apart, and in the drift with this user's, for it is the same
// clock: 24 ms taken off every hour by the one or the other is 6.7 ppm.
TEST_F(WindowHistoryTest, HistoryShowsTheBootTasksStepsBesideTheUsersAndTheDriftOfBoth) {
  m_bootTaskHistoryFile = m_historyFile + ".boot-task.tsv";
  const ClockMoment now = Now();
  RecordBootTask(now - 6h, kHistoryOk, 0);
  Record(now - 5h, kHistoryOk, -24);
  RecordBootTask(now - 4h, kHistoryOk, -24);
  Record(now - 3h, kHistorySetTimeError, -24);
  RecordBootTask(now - 3h, kHistoryOk, -24);
  RecordBootTask(now - 2h, kHistoryPortError, std::nullopt);
  Start();
  Dialog().SendMessage(WM_COMMAND, ID_TRAY_HISTORY);
  CHistoryDlg* history = Dialog().GetHistoryWindow();
  ASSERT_NE(history, nullptr);
  const auto& day = dynamic_cast<CPlot&>(Control(*history, IDC_HISTORY_DAY)).GetPlot();
  ASSERT_EQ(day.points.size(), 1U) << "this user's refused setting set no step";
  EXPECT_NEAR(day.points[0].where, 19.0 / 24, 0.001);
  ASSERT_EQ(day.secondPoints.size(), 3U);
  EXPECT_NEAR(day.secondPoints[0].where, 0.75, 0.001);
  EXPECT_EQ(day.secondPoints[2].value, -24);
  EXPECT_EQ(day.pointsName, "this user");
  EXPECT_EQ(day.secondName, "boot task");
  EXPECT_EQ(day.high, 50);
  EXPECT_EQ(::Text(*history, IDC_HISTORY_DRIFT),
            "+6.7 ppm: the clock gains 0.58 s a day (from 4 synchronizations over 3.0 hours)");
  EXPECT_EQ(::Text(*history, IDC_HISTORY_COUNTS),
            "Last day: 2 synchronizations, 1 failed. Last week: 2, 1 failed.\n"
            "Boot task: Last day: 4 synchronizations, 1 failed. Last week: 4, 1 failed.");
}

}  // namespace
