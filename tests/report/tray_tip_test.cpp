/*
 * Checks how a status text and a local time become the tip of the tray icon. The statuses are
 * partly written out and partly made by the functions that make them for the program, so a change
 * of wording there that the tip cannot split shows up here.
 */
#include "report/tray_tip.h"

#include "report/result_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The other fields keep their defaults, since the cases need only the reason that SyncFailedText
// adds.
SyncFailure FailureFor(TimeSentenceFault fault, const std::string& twinKind = "") {
  SyncFailure failure;
  failure.kind = "$GPRMC";
  failure.port = "COM1";
  failure.strongest = fault;
  failure.twinKind = twinKind;
  return failure;
}

TEST(TrayTip, TheResultWithItsTimeAndWhatTheStatusAddsAfterTheTime) {
  const SYSTEMTIME shown{2026, 12, 3, 16, 14, 2, 7, 450};
  struct Case {
    std::string status;
    std::string tip;
  };
  // The time goes in after the first sentence. What follows is joined by a colon, starts in lower
  // case and loses its final full stop: "Check sum error ignored." becomes ": check sum error
  // ignored". The date and the 450 ms are left out.
  const std::vector<Case> cases = {
      {"Synchronization OK.", "Synchronization OK. 14:02:07"},
      {StatusWithLateness("Synchronization OK.", std::chrono::milliseconds(250)),
       "Synchronization OK. 14:02:07: may be set late by up to 250 ms"},
      {"Synchro OK. Check sum error ignored.", "Synchro OK. 14:02:07: check sum error ignored"},
      {"Cmd check sum error.", "Cmd check sum error. 14:02:07"},
      {kSyncFailedText, "Synchronization failed. 14:02:07"},
      {SyncFailedText(FailureFor(TimeSentenceFault::kNoFix)),
       "Synchronization failed. 14:02:07: the receiver has no valid time yet"},
      {SyncFailedText(FailureFor(TimeSentenceFault::kBeforeBuildDate)),
       "Synchronization failed. 14:02:07: the receiver's date lies before this program was built"},
      {SyncFailedText(FailureFor(TimeSentenceFault::kNone, "$GNRMC")), "Synchronization failed. 14:02:07: the receiver sends $GNRMC, not $GPRMC: choose $GNRMC"},
  };
  for (const Case& each : cases) EXPECT_EQ(FormatTrayTip(each.status, shown), each.tip) << each.status;
}

}  // namespace
