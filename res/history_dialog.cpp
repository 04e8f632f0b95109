/*
 * Describes the history window as data: two plots one above the other, then the drift and the
 * counts, whose texts start empty.
 */
#include "res/history_dialog.h"

#include "res/resource_ids.h"

DialogTemplate HistoryDialogTemplate() {
  using enum ControlKind;
  // The plots, the drift text and the button all end at x = 353 (7 + 346, 34 + 319, 303 + 50), so
  // the width of 360 leaves the same margin of 7 on both sides.
  return {
      IDD_HISTORY_DIALOG,
      "History",
      360,
      256,
      8,
      WS_SYSMENU,
      {
          {IDC_STATIC, Label, "Clock steps over the last day (ms):", 7, 7, 200, 9},
          {IDC_HISTORY_DAY, Plot, "", 7, 17, 346, 85},
          {IDC_STATIC, Label, "Clock steps over the last week (ms):", 7, 107, 200, 9},
          {IDC_HISTORY_WEEK, Plot, "", 7, 117, 346, 85},
          {IDC_STATIC, Label, "Drift:", 7, 207, 26, 9},
          {IDC_HISTORY_DRIFT, Label, "", 34, 207, 319, 18},
          {IDC_HISTORY_COUNTS, Label, "", 7, 231, 290, 18},
          {IDCANCEL, DefPushButton, "Close", 303, 230, 50, 14, WS_TABSTOP},
      },
  };
}
