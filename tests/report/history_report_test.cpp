// What --history prints with the boot task's history beside this user's,
// and what the status line says of the boot task's last result.
#include "report/history_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Fixed at 2027-01-04 14:05 UTC so that the expected texts can be literal. The records are placed
// relative to it: moving it changes the times, the hour and day labels and the "from 14:05" in
// them.
const HistoryTime kNow = std::chrono::sys_days{std::chrono::January / 4 / 2027} + 14h + 5min;

// A `stepMs` of nullopt is a record without a step, which is not the same as 0: a successful
// record with 0 prints "step +0 ms" and takes part in the range "-48 to +0 ms".
SyncRecord Line(HistoryTime at, const char* port, const char* result, std::optional<long long> stepMs) {
  return {at, port, "$GPRMC", result, stepMs, std::nullopt};
}

// A standard account's refused settings, the boot task's steps: its section
// follows, and the drift is the clock's, from the steps of both.
TEST(HistoryText, TheBootTasksHistoryHasASectionOfItsOwnAndCountsInTheDrift) {
  // Records at 11:05 and 13:05. The failed one carries a step of 12 ms on purpose: its hour must
  // show no step, and the drift must not count it.
  const HistorySource own{"C:\\Users\\u\\AppData\\Local\\Meridane\\history.tsv",
                          {Line(kNow - 3h, "COM3", kHistorySetTimeError, 12), Line(kNow - 1h, "COM3", kHistoryOk, -24)}};
  // Records at 10:05, 12:05 and 13:35, interleaved with the user's own. The newest is a failure,
  // so "Last" here has to name a port error and no step.
  const HistorySource bootTask{"C:\\ProgramData\\Meridane\\history.tsv",
                               {Line(kNow - 4h, "COM3", kHistoryOk, 0), Line(kNow - 2h, "COM3", kHistoryOk, -48),
                                Line(kNow - 30min, "COM3", kHistoryPortError, std::nullopt)}};
  // The drift joins both histories' successes: -48 and -24 ms after the one at 10:05 make -72 ms
  // over 10800 s, so the clock runs 6.67 ppm fast, or 0.576 s a day. Counts and steps stay apart
  // by section. Days of the week's table begin at 14:05, which is why this morning's records stand
  // under 2027-01-03.
  EXPECT_EQ(HistoryText(own, bootTask, kNow, 10min),
            "History:          C:\\Users\\u\\AppData\\Local\\Meridane\\history.tsv\n"
            "Synchronizations: Last day: 2 synchronizations, 1 failed. Last week: 2, 1 failed.\n"
            "Last:             2027-01-04 13:05:00 UTC, ok, $GPRMC on COM3, clock set by -24 ms\n"
            "Drift:            +6.7 ppm: the clock gains 0.58 s a day (from 3 synchronizations over 3.0 hours)\n"
            "Steps over the last day, by hour (UTC):\n"
            "  11:00             1 sync, 1 failed\n"
            "  13:00             1 sync, step -24 ms\n"
            "Steps over the last week, by day (UTC, from 14:05):\n"
            "  2027-01-03        2 syncs, 1 failed, step -24 ms\n"
            "Boot task:        C:\\ProgramData\\Meridane\\history.tsv\n"
            "Synchronizations: Last day: 3 synchronizations, 1 failed. Last week: 3, 1 failed.\n"
            "Last:             2027-01-04 13:35:00 UTC, port-error, $GPRMC on COM3\n"
            "Steps over the last day, by hour (UTC):\n"
            "  10:00             1 sync, step +0 ms\n"
            "  12:00             1 sync, step -48 ms\n"
            "  13:00             1 sync, 1 failed\n"
            "Steps over the last week, by day (UTC, from 14:05):\n"
            "  2027-01-03        3 syncs, 1 failed, steps -48 to +0 ms\n");

  // A boot task's history of none yet, and this user's of none.
  EXPECT_EQ(HistoryText({"own.tsv", {}}, HistorySource{"boot.tsv", {}}, kNow, 10min),
            "History:          own.tsv\nSynchronizations: none yet\n"
            "Boot task:        boot.tsv\nSynchronizations: none yet\n");
}

// The time shown is `madeAt` without its milliseconds, not the record's own `at`, which is 14:05
// throughout.
TEST(BootTaskResultText, SaysTheLastResultWithItsTimeAndStep) {
  const SYSTEMTIME madeAt{2027, 1, 1, 4, 14, 2, 7, 412};
  const SYSTEMTIME today{2027, 1, 1, 4, 16, 0, 0, 0};
  const SYSTEMTIME tomorrow{2027, 1, 2, 5, 0, 1, 0, 0};
  struct Case {
    SyncRecord last;
    // Only its calendar day matters here: at 00:01 the next day, under ten hours later, the date
    // is put before the time.
    SYSTEMTIME now;
    std::string text;
  };
  // The errors and the unknown "ok-later" carry steps too, to show that only the two successful
  // results print one. An unknown result appears as its raw word, without a full stop.
  const std::vector<Case> cases = {
      {Line(kNow, "COM3", kHistoryOk, 153), today,
       "The boot task sets the clock: Synchronization OK. 14:02:07, clock set by +153 ms."},
      {Line(kNow, "COM3", kHistoryChecksumIgnored, -4), today,
       "The boot task sets the clock: Synchro OK. Check sum error ignored. 14:02:07, clock set by -4 ms."},
      {Line(kNow, "COM3", kHistoryOk, std::nullopt), today, "The boot task sets the clock: Synchronization OK. 14:02:07."},
      {Line(kNow, "COM3", kHistoryChecksumError, 9), today,
       "The boot task sets the clock: Cmd check sum error. 14:02:07."},
      {Line(kNow, "COM3", kHistorySetTimeError, 9), today,
       "The boot task sets the clock: System Time set error. Please check user access level. 14:02:07."},
      {Line(kNow, "COM3", kHistoryFailed, std::nullopt), today,
       "The boot task sets the clock: Synchronization failed. 14:02:07."},
      {Line(kNow, "COM7", kHistoryPortError, std::nullopt), today,
       "The boot task sets the clock: The port COM7 initiation failure! 14:02:07."},
      {Line(kNow, "COM3", "ok-later", 1), today, "The boot task sets the clock: ok-later 14:02:07."},
      {Line(kNow, "COM3", kHistoryOk, 153), tomorrow,
       "The boot task sets the clock: Synchronization OK. Jan 04,2027 14:02:07, clock set by +153 ms."},
  };
  for (const Case& c : cases) EXPECT_EQ(BootTaskResultText(c.last, madeAt, c.now), c.text) << c.last.result;
}

}  // namespace
