// The message map and WindowProc: which handler a message reaches, what the
// defaults do, and how an invalid-argument error ends up.
#include "framework/invalid_arg_exception.h"
#include "framework/message_map.h"
#include "framework/qt/testing/test_application.h"
#include "framework/testing/message_box_recorder.h"
#include "tests/framework/test_dialog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace test_dialog;

// Holds the call log in the base class, so handlers of both classes write to one list and their
// order can be compared.
class CBaseDialog : public CTestDialog {
 public:
  void OnBaseCommand() { m_calls.push_back("base command"); }
  std::vector<std::string> m_calls;
};

class CMappedDialog : public CBaseDialog {
 public:
  const CMessageMap& GetMessageMap() const override {
    // The map accepts handlers of the class itself and, as for kDefault, of its base class.
    static const CMessageMapOf<CMappedDialog> map{
        OnBnClicked(kOther, &CMappedDialog::OnOther),
        OnCbnSelChange(kList, &CMappedDialog::OnListChange),
        OnCommand(kDefault, &CBaseDialog::OnBaseCommand),
        OnWmSysCommand(&CMappedDialog::OnSysCommand),
        OnWmTimer(&CMappedDialog::OnTick),
        OnMessage(WM_USER + 9, &CMappedDialog::OnUser),
    };
    return map;
  }

  void OnOther() { m_calls.push_back("other"); }
  void OnListChange() { m_calls.push_back("list change"); }
  void OnSysCommand(UINT nID, LPARAM lParam) {
    m_calls.push_back("system " + std::to_string(nID));
    // 16 ends here, while other commands go on to the base class. Without this call SC_CLOSE would
    // be logged but would never close the dialog.
    if (nID != 16) CTestDialog::OnSysCommand(nID, lParam);
  }
  void OnTick(UINT_PTR id) { m_calls.push_back("tick " + std::to_string(id)); }
  LRESULT OnUser(WPARAM wParam, LPARAM lParam) {
    m_calls.push_back("user");
    // The sum shows that both parameters arrive and that the result travels back to the sender: 40
    // and 2 give 42.
    return static_cast<LRESULT>(wParam) + lParam;
  }
};

TEST(DispatchTest, EachMessageReachesItsMapEntry) {
  CMappedDialog dialog;
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kOther, BN_CLICKED));
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kList, CBN_SELCHANGE));
  // The map has kList only with CBN_SELCHANGE, so the same id with another notification code
  // reaches no handler. That is why seven messages leave six entries in the log.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kList, BN_CLICKED));
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kDefault, BN_CLICKED));
  dialog.SendMessage(WM_SYSCOMMAND, 16);
  dialog.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(dialog.SendMessage(WM_USER + 9, 40, 2), 42);
  EXPECT_EQ(dialog.m_calls, (std::vector<std::string>{"other", "list change", "base command", "system 16",
                                                      "tick 1", "user"}));
}

TEST(DispatchTest, SystemCloseGoesOnToCloseAndHidesTheWindow) {
  CMappedDialog dialog;
  dialog.ShowWindow(SW_SHOW);
  // SC_CLOSE is not the value OnSysCommand keeps for itself, so it passes through the mapped
  // handler to the default.
  dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_EQ(dialog.Seen(WM_CLOSE).size(), 1U);
  EXPECT_FALSE(dialog.IsWindowVisible());
}

class CFailingDialog : public CTestDialog {
 public:
  const CMessageMap& GetMessageMap() const override {
    static const CMessageMapOf<CFailingDialog> map{
        OnBnClicked(kOther, &CFailingDialog::OnOther),
        OnWmTimer(&CFailingDialog::OnTick),
    };
    return map;
  }
  void OnOther() {
    // Set before the throw, so the test can tell a handler that was cut short from one that was
    // never reached.
    m_bStarted = true;
    AfxThrowInvalidArgException();
  }
  void OnTick(UINT_PTR) { ++m_nTicks; }

  bool m_bStarted = false;
  int m_nTicks = 0;
};

TEST(DispatchTest, AnInvalidArgumentEndsTheHandlerAndIsReportedWithAStopIcon) {
  CMessageBoxRecorder boxes;
  CFailingDialog dialog;
  // The click arrives through Qt, whose event code does not support exceptions passing through it,
  // so the error has to be caught within the framework's dispatch.
  QTest::mouseClick(&dialog.Item(kOther), Qt::LeftButton);
  EXPECT_TRUE(dialog.m_bStarted);
  EXPECT_EQ(boxes.Boxes(), (std::vector<CMessageBoxRecorder::Box>{{"An invalid argument was encountered.", MB_ICONSTOP}}));
  // A later message to the same dialog shows that the exception left its dispatch working.
  dialog.SendMessage(WM_TIMER, 1);
  EXPECT_EQ(dialog.m_nTicks, 1) << "the program goes on";
}

class CFailingInitDialog : public CDialog {
 public:
  BOOL OnInitDialog() override {
    // The base class runs first, so the error strikes a dialog whose default initialisation is
    // done. The throw takes the place of a return value.
    CDialog::OnInitDialog();
    AfxThrowInvalidArgException();
  }
};

TEST(DispatchTest, AnInvalidArgumentInTheInitialisationIsReportedAndTheDialogStays) {
  // Qt needs its application object before the first widget, so this comes ahead of the dialog.
  TestApplication();
  CMessageBoxRecorder boxes;
  CFailingInitDialog dialog;
  // Creation still reports success after the exception, and the controls can still be looked up.
  EXPECT_TRUE(dialog.CreateIndirect(test_dialog::Template()));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"An invalid argument was encountered."});
  EXPECT_NE(dialog.GetDlgItem(kOther), nullptr);
}

}  // namespace
