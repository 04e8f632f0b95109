// The framework's windows on real Win32: the dialog from its template with
// real controls in dialog units, messages posted from other threads, timers,
// the dialog keys, the window menu, and the controls' own state.
#include "framework/button.h"
#include "framework/combo_box.h"
#include "framework/dialog.h"
#include "framework/edit.h"
#include "framework/message_map.h"
#include "framework/shell_notify.h"
#include "framework/win32/native_window.h"
#include "framework/win32/resource_images.h"
#include "framework/win_app.h"
#include "res/main_dialog.h"
#include "res/resource_ids.h"
#include "res/zentrik_resources.h"
#include "tests/win32/dialog_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Windows' values that the framework's headers do not name.
constexpr std::uint32_t kButtonKinds = 0xF;
// The button kinds are numbers in the low four bits, not flags to be tested one by one: an
// automatic radio button, 0x9, also has the bit of the default push button, 0x1. Styles are
// therefore masked and compared whole.
constexpr std::uint32_t kBsDefPushButton = 0x1;
constexpr std::uint32_t kBsAutoCheckBox = 0x3;
constexpr std::uint32_t kBsGroupBox = 0x7;
constexpr std::uint32_t kBsAutoRadioButton = 0x9;
constexpr std::uint32_t kCbsDropDown = 0x2;
constexpr std::uint32_t kSsOwnerDraw = 0xD;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkDown = 0x28;
constexpr UINT kScMinimize = 0xF020;

// A dialog that keeps what reached its WindowProc, and on which thread.
class CRecordingDialog : public CDialog {
 public:
  struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::thread::id thread;
  };

  // Records the message before CDialog acts on it, so whatever the handling sends to this window
  // in turn stands later in the list. Messages that arrive while Create() runs are recorded too.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    m_messages.push_back({message, wParam, lParam, std::this_thread::get_id()});
    return CDialog::WindowProc(message, wParam, lParam);
  }

  std::vector<Message> Seen(UINT message) const {
    std::vector<Message> seen;
    for (const Message& m : m_messages) {
      if (m.message == message) seen.push_back(m);
    }
    return seen;
  }

  // The commands seen (clicks and their like), without the controls'
  // other notifications.
  std::vector<WORD> Commands() const {
    // The high word of wParam is the notification code. BN_CLICKED is 0, which a command without a
    // code of its own also carries, so menu-like commands such as ID_HELP are listed beside real
    // clicks.
    std::vector<WORD> ids;
    for (const Message& m : Seen(WM_COMMAND)) {
      if (HIWORD(m.wParam) == BN_CLICKED) ids.push_back(LOWORD(m.wParam));
    }
    return ids;
  }

  void* Window() const { return CNativeWindow::Of(*this); }

 private:
  std::vector<Message> m_messages;
};

// Gives each test the program's resources and a message loop. The handle must be set before a
// dialog is created from its template. The dialogs are locals of the test bodies, so they are gone
// before the destructor clears the handle.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { AfxSetResourceHandle(&ZentrikResources()); }
  ~WindowTest() override { AfxSetResourceHandle(nullptr); }

  // Runs the program's message loop until a WM_QUIT posted to `dialog` now,
  // behind whatever was posted before it.
  int RunUntilQuit(CWnd& dialog, int exitCode = 0) {
    // The exit code travels in wParam and comes back as the result of Run(): the test that passes
    // 7 expects 7.
    dialog.PostMessage(WM_QUIT, static_cast<WPARAM>(exitCode));
    return m_app.Run();
  }

  CWinApp m_app;
};

// The style bits that tell one kind of control from another, as the real window should show them.
// Plain push buttons and labels have kind 0. An edit has no kind number, so its template flags are
// taken instead, and a drop-down adds its sort flag to its kind. A new ControlKind needs a case
// here and a class in ExpectedClass(), whose default is a button.
std::uint32_t ExpectedStyle(const DialogControl& control) {
  switch (control.kind) {
    case ControlKind::DefPushButton: return kBsDefPushButton;
    case ControlKind::GroupBox: return kBsGroupBox;
    case ControlKind::RadioButton: return kBsAutoRadioButton;
    case ControlKind::CheckBox: return kBsAutoCheckBox;
    case ControlKind::Picture:
    case ControlKind::Plot: return kSsOwnerDraw;
    case ControlKind::DropDown: return kCbsDropDown | (control.style & CBS_SORT);
    case ControlKind::Edit: return control.style & (ES_MULTILINE | ES_READONLY);
    case ControlKind::PushButton:
    case ControlKind::Label: return 0;
  }
  return 0;
}

const char* ExpectedClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::Plot: return "Static";
    case ControlKind::Edit: return "Edit";
    case ControlKind::DropDown: return "ComboBox";
    default: return "Button";
  }
}

// Compares each real control with the template entry at the same index, so the order of creation
// is tested along with ids, classes, styles, places and texts.
TEST_F(WindowTest, TheMainTemplateBecomesRealControlsInDialogUnitsOfItsFont) {
  CRecordingDialog dialog;
  ASSERT_EQ(dialog.Create(IDD_ZENTRIK_DIALOG), TRUE);
  const DialogTemplate dialogTemplate = MainDialogTemplate();
  void* window = dialog.Window();
  EXPECT_TRUE(dialog.IsWindowVisible()) << "the template is WS_VISIBLE";
  EXPECT_EQ(FontPointSize(window), dialogTemplate.pointSize);
  // The template's size is that of the client area; the caption and frame come on top of it and
  // are not part of this comparison.
  EXPECT_EQ(ClientRect(window), DialogUnitsToPixels(window, 0, 0, dialogTemplate.cx, dialogTemplate.cy));

  const std::vector<ShownControl> shown = ShownControls(window);
  // The loop below indexes both lists with the same i, so a difference in length has to end the
  // test here.
  ASSERT_EQ(shown.size(), dialogTemplate.controls.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const DialogControl& control = dialogTemplate.controls[i];
    const ShownControl& real = shown[i];
    const std::string what = "control " + std::to_string(i) + " \"" + control.text + "\"";
    EXPECT_EQ(real.id, control.id) << what;
    EXPECT_STRCASEEQ(real.className.c_str(), ExpectedClass(control.kind)) << what;
    // The same bit means different things to different classes: 0x100 is CBS_SORT on a drop-down
    // but an alignment flag on a button. The wider mask is therefore kept to edits and drop-downs.
    // A sorted drop-down, for example, must show 0x100 | 0x2 = 0x102 under it.
    const std::uint32_t kindBits = control.kind == ControlKind::Edit || control.kind == ControlKind::DropDown
                                       ? (ES_MULTILINE | ES_READONLY | CBS_SORT | kButtonKinds)
                                       : kButtonKinds;
    EXPECT_EQ(real.style & kindBits, ExpectedStyle(control) & kindBits) << what;
    // The tab stop and group flags must match the template, while WS_VISIBLE is expected on every
    // control whether or not its entry names it.
    EXPECT_EQ(real.style & (WS_TABSTOP | WS_GROUP | WS_VISIBLE), (control.style & (WS_TABSTOP | WS_GROUP)) | WS_VISIBLE)
        << what;
    if (control.kind == ControlKind::Edit) {
      EXPECT_EQ(real.style & WS_VSCROLL, control.style & WS_VSCROLL) << what;
    }
    const PixelRect place = DialogUnitsToPixels(window, control.x, control.y, control.cx, control.cy);
    if (control.kind == ControlKind::DropDown) {
      // A drop-down box's template height is its open list's; closed, it is
      // as high as its font makes its text field.
      EXPECT_EQ(real.place.left, place.left) << what;
      EXPECT_EQ(real.place.top, place.top) << what;
      EXPECT_EQ(real.place.right, place.right) << what;
      EXPECT_LT(real.place.bottom, place.bottom) << what;
    } else {
      EXPECT_EQ(real.place, place) << what;
    }
    // The window text of an edit or a drop-down is its content rather than a caption, so it is not
    // held against the template.
    if (control.kind != ControlKind::Edit && control.kind != ControlKind::DropDown) {
      EXPECT_EQ(real.text, control.text) << what;
    }
  }
}

TEST_F(WindowTest, ResourceImagesAreTakenByWindows) {
  // A handle that is not null shows that Windows accepted the image data; the pixels themselves
  // are not compared.
  EXPECT_NE(BitmapAsIcon(IDB_SIDE_PICTURE), nullptr);
  const HICON icon = LoadIcon(AfxGetResourceHandle(), IDR_MAINFRAME);
  for (const int size : {16, 32, 48}) EXPECT_NE(WindowsIcon(icon, size), nullptr) << size;
}

TEST_F(WindowTest, MessagesPostedFromAnotherThreadArriveInOrderOnTheWindowsThread) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  std::thread poster([&dialog] {
    for (UINT message = WM_USER + 1; message <= WM_USER + 4; ++message) {
      // Each message gets its own values, so a mix-up shows: WM_USER + 1 carries 1 and -1025. The
      // negative lParam also shows whether the sign survives the trip.
      PostMessage(dialog.GetSafeHwnd(), message, message - WM_USER, -static_cast<LPARAM>(message));
    }
  });
  // Joined before the loop starts, so that all four messages are in the queue ahead of the WM_QUIT
  // that RunUntilQuit() posts. Otherwise the loop could end before the last of them.
  poster.join();
  EXPECT_EQ(RunUntilQuit(dialog, 7), 7);
  std::vector<UINT> posted;
  for (UINT message = WM_USER + 1; message <= WM_USER + 4; ++message) {
    const auto seen = dialog.Seen(message);
    ASSERT_EQ(seen.size(), 1U) << message;
    EXPECT_EQ(seen[0].wParam, message - WM_USER);
    EXPECT_EQ(seen[0].lParam, -static_cast<LPARAM>(message));
    EXPECT_EQ(seen[0].thread, std::this_thread::get_id());
  }
}

class CTickingDialog : public CRecordingDialog {
 public:
  const CMessageMap& GetMessageMap() const override {
    static const CMessageMapOf<CTickingDialog> map{OnWmTimer(&CTickingDialog::OnTick)};
    return map;
  }

  void OnTick(UINT_PTR id) {
    m_ticks.push_back(id);
    // The third tick ends the run from inside the handler. The timer is killed first, so that no
    // further tick falls due before the loop meets WM_QUIT and the list stays at three.
    if (m_ticks.size() == 3) {
      KillTimer(id);
      PostMessage(WM_QUIT);
    }
  }

  std::vector<UINT_PTR> m_ticks;
};

TEST_F(WindowTest, ATimerTicksWithItsIdUntilKilled) {
  CTickingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  EXPECT_EQ(dialog.SetTimer(5, 10), 5U);
  // Run() is called directly: RunUntilQuit() would put WM_QUIT in the queue at once and end the
  // loop before the first tick.
  m_app.Run();
  EXPECT_EQ(dialog.m_ticks, (std::vector<UINT_PTR>{5, 5, 5}));
  EXPECT_EQ(dialog.KillTimer(5), FALSE) << "killed already";
}

TEST_F(WindowTest, EnterEscAndF1BecomeTheDialogsCommands) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  // The keys go to the control that has the focus, not to the dialog, so the message loop has to
  // turn them into commands of the dialog.
  void* every = CNativeWindow::Of(*dialog.GetDlgItem(IDC_EVERY));
  dialog.GetDlgItem(IDC_EVERY)->SetFocus();
  QueueKey(every, kVkReturn);
  QueueKey(every, kVkEscape);
  QueueKey(every, kVkF1);
  RunUntilQuit(dialog);
  EXPECT_EQ(dialog.Commands(), (std::vector<WORD>{IDC_HIDE, IDCANCEL, static_cast<WORD>(ID_HELP)}))
      << "Enter presses the default button Hide";
}

class CAboutMenuDialog : public CRecordingDialog {
 public:
  // Runs within Create(), so the menu is complete when Create() returns. GetSystemMenu(FALSE)
  // gives the window's own copy to change; TRUE would put the standard menu back.
  BOOL OnInitDialog() override {
    CMenu* menu = GetSystemMenu(FALSE);
    menu->AppendMenu(MF_SEPARATOR);
    // Windows uses the low four bits of a WM_SYSCOMMAND id itself, so an added item's id must have
    // them clear, as 16 (0x10) has.
    menu->AppendMenu(MF_STRING, 16, "&About Zentrik...");
    return CRecordingDialog::OnInitDialog();
  }
};

TEST_F(WindowTest, TheWindowMenusItemsAreInTheRealSystemMenu) {
  CAboutMenuDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  const std::vector<SystemMenuLine> lines = SystemMenuLines(dialog.Window());
  // Needed before the next line takes size() - 2, and it leaves at least one item ahead of the two
  // added. Counting from the end avoids relying on how many items Windows supplies.
  ASSERT_GE(lines.size(), 3U) << "Windows' own items first";
  EXPECT_EQ(lines[lines.size() - 2], (SystemMenuLine{0, ""}));
  EXPECT_EQ(lines.back(), (SystemMenuLine{16, "&About Zentrik..."}));
}

TEST_F(WindowTest, TheCloseCommandHidesAndOtherWindowCommandsAreWindows) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  dialog.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
  RunUntilQuit(dialog);
  EXPECT_EQ(dialog.Seen(WM_CLOSE).size(), 1U);
  EXPECT_FALSE(dialog.IsWindowVisible());

  // Works only because closing hid the window and did not destroy it.
  dialog.ShowWindow(SW_SHOW);
  // Sent rather than posted, so the command has been carried out when the next line looks at the
  // window, without running the loop.
  dialog.SendMessage(WM_SYSCOMMAND, kScMinimize);
  EXPECT_TRUE(IsMinimised(dialog.Window())) << "Windows' own handling of a window command";
  // ShowWindow() returns whether the window was visible before, and a minimised window still
  // counts as visible.
  EXPECT_EQ(dialog.ShowWindow(SW_SHOWNORMAL), TRUE);
  EXPECT_FALSE(IsMinimised(dialog.Window()));
}

TEST_F(WindowTest, ControlsKeepTheirStateAsTheFrameworkPromises) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);

  auto& check = *static_cast<CButton*>(dialog.GetDlgItem(IDC_IGNORE_CHECKSUM));
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  const std::vector<CButton*> radios = dialog.GetRadioGroup(IDC_ZDA_PLAIN);
  ASSERT_EQ(radios.size(), 3U);
  // Checks a button and clears it again: clearing must not hand the check to another button of the
  // group.
  radios[1]->SetCheck(BST_CHECKED);
  radios[1]->SetCheck(BST_UNCHECKED);
  for (CButton* radio : radios) EXPECT_EQ(radio->GetCheck(), BST_UNCHECKED) << "a group may have none checked";

  auto& sorted = *static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TIME_CMD));
  // AddString() returns the index where the text landed. By character code "C" would come before
  // "b" and return 0; the expected 1 shows that case is ignored.
  EXPECT_EQ(sorted.AddString("b"), 0);
  EXPECT_EQ(sorted.AddString("C"), 1);
  EXPECT_EQ(sorted.AddString("a"), 0) << "sorted ignoring case";
  auto& unsorted = *static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PORT));
  EXPECT_EQ(unsorted.AddString("COM2"), 0);
  EXPECT_EQ(unsorted.AddString("COM1"), 1);
  EXPECT_EQ(unsorted.SetCurSel(1), 1);
  EXPECT_EQ(unsorted.GetWindowText(), "COM1");
  // An index past the end fails and also clears the selection that was there. Passing -1 clears it
  // on purpose, yet returns CB_ERR as well, so that result alone does not mean failure.
  EXPECT_EQ(unsorted.SetCurSel(5), CB_ERR);
  EXPECT_EQ(unsorted.GetCurSel(), CB_ERR);
  EXPECT_EQ(unsorted.SetCurSel(-1), CB_ERR);
  EXPECT_EQ(unsorted.GetWindowText(), "");
  // DeleteString() returns how many items remain, here one of two. That leaves index 0 as the only
  // one SetItemTip() can accept below.
  EXPECT_EQ(unsorted.DeleteString(0), 1);
  EXPECT_EQ(unsorted.DeleteString(3), CB_ERR);
  EXPECT_EQ(unsorted.SetItemTip(0, "\\\\.\\COM2"), 0);
  EXPECT_EQ(unsorted.SetItemTip(1, "\\\\.\\COM1"), CB_ERR);

  CWnd& buffer = *dialog.GetDlgItem(IDC_BUFFER);
  buffer.SetWindowText("$GPRMC,1\r\n$GPZDA,2\r\n");
  EXPECT_EQ(buffer.GetWindowText(), "$GPRMC,1\r\n$GPZDA,2\r\n");
  dialog.SetWindowText("Meridane");
  EXPECT_EQ(dialog.GetWindowText(), "Meridane");
  CWnd& status = *dialog.GetDlgItem(IDC_STATUS);
  // EnableWindow() returns whether the window was disabled before the call, so FALSE here means
  // that it had been enabled.
  EXPECT_EQ(status.EnableWindow(FALSE), FALSE);
  EXPECT_EQ(status.IsWindowEnabled(), FALSE);
  status.SetTipText("gpsd sets up the line");
  status.SetTipText("");
}

// Remembers, for each selection change, whether the box said its list was
// open.
class CSelectionDialog : public CRecordingDialog {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
      // Asked before the base class handles the message, while the box is still in the state in
      // which it reported the change. The cast requires the sender to be a combo box.
      m_dropped.push_back(static_cast<CComboBox*>(GetDlgItem(LOWORD(wParam)))->GetDroppedState());
    }
    return CRecordingDialog::WindowProc(message, wParam, lParam);
  }
  std::vector<BOOL> m_dropped;
};

TEST_F(WindowTest, TheArrowKeysChangeAClosedBoxAndItsOpenListIsAsWideAsItsItems) {
  CSelectionDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  auto& port = *static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PORT));
  port.AddString("COM1");
  port.AddString("u-blox AG - www.u-blox.com u-blox 7 - GPS GNSS Receiver (COM23)");
  // Gives the Down key a first item to move from. Selecting by call sends no CBN_SELCHANGE, so
  // m_dropped will hold the key's change alone.
  port.SetCurSel(0);
  port.FitDroppedWidth();
  void* box = CNativeWindow::Of(port);
  EXPECT_GT(DroppedWidth(box), 2 * WindowWidth(box));

  QueueKey(box, kVkDown);
  RunUntilQuit(dialog);
  EXPECT_EQ(port.GetCurSel(), 1);
  EXPECT_EQ(dialog.m_dropped, std::vector<BOOL>{FALSE}) << "a choice made on the closed box";
  EXPECT_EQ(port.GetDroppedState(), FALSE);
}

// The program's icon record in the form that `size` names, with `tip`.
NOTIFYICONDATA IconRecord(CDialog& owner, DWORD size, const std::string& tip) {
  NOTIFYICONDATA data;
  // cbSize tells the shell which form of the record it is given, and so which fields it may read.
  // The first form has room for a tip of 63 characters, though szTip here is longer.
  data.cbSize = size;
  data.hWnd = owner.GetSafeHwnd();
  data.uID = IDR_MAINFRAME;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_USER + 5;
  data.hIcon = LoadIcon(AfxGetResourceHandle(), IDR_MAINFRAME);
  AfxCopyNotifyText(data.szTip, sizeof data.szTip, tip);
  return data;
}

// The second form of the record: a tip of up to 127 characters, and a
// balloon.
TEST_F(WindowTest, TheNotificationAreaTakesALongTipAndABalloon) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  // This tip has 88 characters: too long for the first form's 63, within the second's 127.
  NOTIFYICONDATA data = IconRecord(dialog, NOTIFYICONDATAA_V2_SIZE,
                                   "Synchronization failed. 14:12:07: the receiver's date lies before this program was built");
  EXPECT_EQ(Shell_NotifyIcon(NIM_ADD, &data), TRUE);
  // The balloon is added to an icon that already exists, through NIM_MODIFY; the earlier flags
  // stay set, so the tip and icon are sent again with it.
  data.uFlags |= NIF_INFO;
  AfxCopyNotifyText(data.szInfo, sizeof data.szInfo, "Synchronization failed. The receiver has no valid time yet.");
  AfxCopyNotifyText(data.szInfoTitle, sizeof data.szInfoTitle, "Meridane");
  data.dwInfoFlags = NIIF_ERROR;
  EXPECT_EQ(Shell_NotifyIcon(NIM_MODIFY, &data), TRUE);
  EXPECT_EQ(Shell_NotifyIcon(NIM_DELETE, &data), TRUE);
}

TEST_F(WindowTest, TheNotificationAreaTakesTheProgramsFirstFormOfTheRecord) {
  CRecordingDialog dialog;
  dialog.Create(IDD_ZENTRIK_DIALOG);
  const NOTIFYICONDATA data = IconRecord(dialog, NOTIFYICONDATAA_V1_SIZE, "Meridane");
  EXPECT_EQ(Shell_NotifyIcon(NIM_ADD, &data), TRUE);
  // Sending the same record again must succeed too, though nothing in it has changed.
  EXPECT_EQ(Shell_NotifyIcon(NIM_MODIFY, &data), TRUE);
  EXPECT_EQ(Shell_NotifyIcon(NIM_DELETE, &data), TRUE);
}

}  // namespace
