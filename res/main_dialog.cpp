/*
 * Lays out the main window as one table, which ZentrikResources puts into the program's resource
 * module. A row gives a control's id, kind, text, position and size, then any style flags, and for
 * the side picture the bitmap to show. The settings and synchronisation times come first, then the
 * COM port box, then the NMEA monitor. Captions, group boxes and the picture share IDC_STATIC, so
 * that id cannot single one out; a control that code must reach needs an id of its own from
 * resource_ids.h.
 */
#include "res/main_dialog.h"

#include "res/resource_ids.h"

namespace {

// Lets Tab stop at a control. Only the first of the three radio buttons carries it, as the start
// of their group; the other two are reached from within the group.
constexpr DWORD kTab = WS_TABSTOP;

}  // namespace

// In tab order, which is the order the controls are seen in: top to bottom,
// and left to right along a row. The read-only fields are no tab stops:
// their text is read, or copied after a click, not typed. Positions and sizes in dialog units; a
// drop-down box's height is that of its list.
DialogTemplate MainDialogTemplate() {
  using enum ControlKind;
  // WS_GROUP opens a group that runs until the next control with the flag, so the one on the check
  // box is what closes the radio buttons' group: a control put between them would join it.
  // CBS_SORT orders a list's entries by their text, so in the "Use Command" and "Stop bits" lists
  // an entry's index need not follow the order of adding. The two lower boxes and the right-hand
  // column end at x = 433 (72 + 361, 7 + 426, 370 + 63), which leaves a margin of 7 in the width
  // of 440.
  return {
      IDD_ZENTRIK_DIALOG,
      "Zentrik",
      440,
      300,
      8,
      WS_VISIBLE | WS_SYSMENU,
      {
          {IDC_STATIC, Picture, "", 7, 7, 56, 118, 0, IDB_SIDE_PICTURE},
          {IDC_STATIC, Label, "Sync every:", 73, 8, 39, 10},
          {IDC_EVERY, Edit, "", 129, 7, 25, 12, kTab | WS_GROUP},
          {IDC_STATIC, Label, "min(s)", 158, 9, 23, 8},
          {IDC_STATIC, Label, "Synchronized at:", 193, 8, 54, 10},
          {IDC_SYNC_TIME, Edit, "", 251, 7, 98, 12, ES_READONLY},
          {IDC_HIDE, DefPushButton, "Hide", 370, 7, 63, 12, kTab},
          {IDC_STATIC, Label, "Use Command:", 73, 23, 55, 14},
          {IDC_TIME_CMD, DropDown, "", 129, 22, 50, 39, kTab | CBS_SORT},
          {IDC_STATIC, Label, "Time before:", 193, 21, 42, 11},
          {IDC_TIME_BEFORE, Edit, "", 251, 21, 97, 12, ES_READONLY},
          {IDC_SYNC_NOW, PushButton, "Sync Now", 370, 21, 63, 12, kTab},
          {IDC_STATIC, Label, "Time after:", 193, 35, 42, 11},
          {IDC_TIME_AFTER, Edit, "", 251, 35, 97, 12, ES_READONLY},
          {IDC_HELP_BUTTON, PushButton, "Help", 370, 36, 63, 12, kTab},
          // One group: Tab reaches the chosen button, the arrow keys move
          // between the three.
          {IDC_ZDA_PLAIN, RadioButton, "Plain ZDA", 73, 39, 48, 10, kTab | WS_GROUP},
          {IDC_ZDA_MINUS_DST, RadioButton, "ZDA - 1 hour  DST", 73, 51, 74, 10},
          {IDC_ZDA_PC_ZONE, RadioButton, "ZDA + PC Time Zone Settings", 73, 66, 107, 10},
          {IDC_IGNORE_CHECKSUM, CheckBox, "Ignore Check Sum Error.", 252, 52, 91, 8, kTab | WS_GROUP},
          {IDC_ABOUT, PushButton, "About", 370, 53, 39, 10, kTab},
          {IDCANCEL, PushButton, "Exit", 413, 53, 20, 10, kTab},
          {IDC_STATIC, Label, "Last status:", 194, 66, 42, 11},
          {IDC_STATUS, Edit, "", 251, 66, 182, 12, ES_READONLY},
          {IDC_STATIC, GroupBox, "COM port properties", 72, 86, 361, 39},
          {IDC_STATIC, Label, "Port:", 78, 97, 18, 11},
          {IDC_PORT, DropDown, "", 95, 96, 43, 69, kTab},
          {IDC_STATIC, Label, "Baud rate:", 143, 97, 34, 11},
          {IDC_BAUD, DropDown, "", 181, 96, 39, 69, kTab},
          {IDC_STATIC, Label, "Parity:", 225, 97, 21, 11},
          {IDC_PARITY, DropDown, "", 250, 96, 39, 69, kTab},
          {IDC_STATIC, Label, "Data bits:", 293, 97, 32, 11},
          {IDC_DATA, DropDown, "", 328, 96, 30, 67, kTab},
          {IDC_STATIC, Label, "Stop bits:", 361, 97, 32, 11},
          {IDC_STOP, DropDown, "", 395, 96, 29, 66, kTab | CBS_SORT},
          {IDC_NMEA_DEFAULTS, PushButton, "Set NMEA 0183 defaults", 250, 111, 174, 11, kTab},
          {IDC_STATIC, GroupBox, "NMEA monitor", 7, 129, 426, 154},
          {IDC_READ_PORT, PushButton, "Read Port", 15, 140, 51, 12, kTab},
          {IDC_SAVE_TO_FILE, PushButton, "Save to File", 71, 140, 50, 12, kTab},
          {IDC_STATIC, Label, "Buffer size:", 128, 141, 40, 11},
          {IDC_BUFF_SIZE, DropDown, "", 169, 140, 53, 54, kTab},
          {IDC_STATIC, Label, "Errors:", 245, 141, 24, 11},
          {IDC_ERRORS, Edit, "", 271, 141, 29, 11, ES_READONLY},
          {IDC_STATIC, Label, "%", 306, 141, 11, 11},
          {IDC_STATIC, Label, "$PGZDA detected:", 322, 140, 63, 11},
          {IDC_ZDA_DETECTED, Edit, "", 395, 139, 30, 12, ES_READONLY},
          {IDC_STATIC, Label, "Buffer content:", 17, 155, 52, 8},
          {IDC_BUFFER, Edit, "", 16, 167, 301, 105, kTab | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL},
          {IDC_STATIC, Label, "Detected commands:", 323, 154, 74, 11},
          {IDC_COMMANDS, Edit, "", 324, 166, 99, 107, kTab | ES_MULTILINE | WS_VSCROLL},
      },
  };
}
