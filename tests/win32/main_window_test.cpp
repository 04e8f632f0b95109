// The program's main window on real Win32, leaving it with Exit while a tick
// of its timer is in the middle of its work: the tick's port cannot be
// opened, and Exit is chosen while the tick's box is open.
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"
#include "ui/zentrik_dlg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MainWindowOnWindows, ExitWhileATicksBoxIsOpenEndsTheWindowAfterTheTick) {
  AfxSetResourceHandle(&ZentrikResources());
  CWinApp app;
  app.SetRegistryKey("Tarnwick");
  ASSERT_TRUE(app.WriteProfileString("Options", "sPort", "COM99"));
  auto* dialog = new CZentrikDlg;
  dialog->Create(IDD_ZENTRIK_DIALOG);
  app.m_pMainWnd = dialog;
  int boxes = 0;
  bool aliveAfterExit = false;
  SetMessageBoxHook([&](const std::string&, UINT) {
    if (boxes++ == 0) {
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TRAY_EXIT, BN_CLICKED));
      aliveAfterExit = app.m_pMainWnd == dialog;
    }
    return IDOK;
  });
  // A tick due at once, handled by the program's own message loop, which
  // Exit ends.
  dialog->SetTimer(SYNC_TIMER_ID, 1);
  EXPECT_EQ(app.Run(), 0);
  SetMessageBoxHook({});
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(aliveAfterExit) << "the tick's handler was still running";
  EXPECT_EQ(app.m_pMainWnd, nullptr) << "the window is gone once the tick is done";
}

}  // namespace
