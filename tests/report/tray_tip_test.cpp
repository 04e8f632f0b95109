#include "report/tray_tip.h"

#include "nmea/time_validity.h"
#include "report/result_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TrayTip, TheStatusWithItsTimeAndAFailuresReasonAfterTheTime) {
  const SYSTEMTIME shown{2026, 12, 3, 16, 14, 2, 7, 450};
  struct Case {
    std::string status;
    std::string tip;
  };
  const std::vector<Case> cases = {
      {"Synchronization OK.", "Synchronization OK. 14:02:07"},
      {"Synchro OK. Check sum error ignored.", "Synchro OK. Check sum error ignored. 14:02:07"},
      {"Cmd check sum error.", "Cmd check sum error. 14:02:07"},
      {kSyncFailedText, "Synchronization failed. 14:02:07"},
      {SyncFailedText(TimeSentenceFault::kNoFix), "Synchronization failed. 14:02:07: the receiver has no valid time yet"},
      {SyncFailedText(TimeSentenceFault::kBeforeBuildDate),
       "Synchronization failed. 14:02:07: the receiver's date lies before this program was built"},
  };
  for (const Case& each : cases) EXPECT_EQ(FormatTrayTip(each.status, shown), each.tip) << each.status;
}

}  // namespace
