/*
 * Gathers the dialogs, the tray menu, the strings and the images into one module, where the ids
 * from resource_ids.h are tied to their content. A tray command's id occurs twice, in the menu and
 * in the strings, and the two must stay equal for the item to find its prompt.
 */
#include "res/zentrik_resources.h"

#include "res/embedded_images.h"
#include "res/history_dialog.h"
#include "res/main_dialog.h"
#include "res/resource_ids.h"

const CResourceModule& ZentrikResources() {
  // Built at the first call and kept until the program ends, so callers share one object. A tray
  // command's string has two parts split at the newline, by MFC's convention the prompt and then
  // the tooltip.
  static const CResourceModule module{
      {MainDialogTemplate(), HistoryDialogTemplate()},
      {{IDR_TRAY_MENU,
        {{"PopUp",
          0,
          {{"Open", ID_TRAY_OPEN, {}},
           {"Sync Now", ID_TRAY_SYNC_NOW, {}},
           {"History", ID_TRAY_HISTORY, {}},
           {"Exit", ID_TRAY_EXIT, {}}}}}}},
      {
          {IDS_ABOUTBOX, "&About Zentrik..."},
          {ID_TRAY_OPEN, "Open Meridane\nOpen Meridane"},
          {ID_TRAY_EXIT, "Exit Meridane\nExit Meridane"},
          {ID_TRAY_SYNC_NOW, "Synchronise the clock now\nSync Now"},
          {ID_TRAY_HISTORY, "The synchronisations so far and the clock's drift\nHistory"},
      },
      {
          {IDR_MAINFRAME, ImageKind::Icon, {kIcon128Size48Png, kIcon128Size32Png, kIcon128Size16Png}},
          {IDI_TRAY_OK, ImageKind::Icon, {kIconOkSize48Png, kIconOkSize32Png, kIconOkSize16Png}},
          {IDI_TRAY_FAILED, ImageKind::Icon, {kIconFailedSize48Png, kIconFailedSize32Png, kIconFailedSize16Png}},
          {IDB_SIDE_PICTURE, ImageKind::Bitmap, {kBitmap129Png}},
      },
  };
  return module;
}
