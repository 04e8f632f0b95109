#include "res/history_dialog.h"

#include "res/resource_ids.h"

DialogTemplate HistoryDialogTemplate() {
  using enum ControlKind;
  return {
      IDD_HISTORY_DIALOG,
      "History",
      320,
      250,
      8,
      WS_SYSMENU,
      {
          {IDC_STATIC, Label, "Clock steps over the last day (ms):", 7, 7, 200, 9},
          {IDC_HISTORY_DAY, Plot, "", 7, 17, 306, 85},
          {IDC_STATIC, Label, "Clock steps over the last week (ms):", 7, 107, 200, 9},
          {IDC_HISTORY_WEEK, Plot, "", 7, 117, 306, 85},
          {IDC_STATIC, Label, "Drift:", 7, 208, 30, 9},
          {IDC_HISTORY_DRIFT, Label, "", 40, 208, 273, 9},
          {IDC_HISTORY_COUNTS, Label, "", 7, 220, 240, 20},
          {IDCANCEL, DefPushButton, "Close", 263, 229, 50, 14, WS_TABSTOP},
      },
  };
}
