/*
 * Builds a dialog from a template held in code and logs its messages, so that tests can look back
 * on what it handled. Construction secures the application object and then creates the controls;
 * from there WindowProc appends to a single log, which the query methods filter into copies. Data
 * exchange ties some of the controls to public fields, so a test can change one side and compare
 * the other.
 */
#include "tests/framework/test_dialog.h"

#include "framework/data_exchange.h"
#include "framework/qt/native_window.h"
#include "framework/qt/testing/test_application.h"

namespace test_dialog {

DialogTemplate Template() {
  using enum ControlKind;
  // The radio buttons need consecutive ids, 40 to 42. WS_GROUP on the first opens their group, and
  // WS_GROUP on the frame after them closes it.
  return {
      1,
      "Test",
      200,
      160,
      8,
      WS_SYSMENU,
      {
          {kDefault, DefPushButton, "Default", 140, 7, 50, 14, WS_TABSTOP | WS_GROUP},
          {kOther, PushButton, "Other", 140, 24, 50, 14, WS_TABSTOP},
          {IDC_STATIC, Label, "Number:", 7, 9, 40, 8},
          {kNumber, Edit, "", 50, 7, 40, 12, WS_TABSTOP},
          {kText, Edit, "", 50, 22, 80, 12, WS_TABSTOP | ES_READONLY},
          {kLines, Edit, "", 7, 100, 180, 50, WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL},
          {kList, DropDown, "", 7, 40, 60, 60, WS_TABSTOP},
          {kSorted, DropDown, "", 70, 40, 60, 60, WS_TABSTOP | CBS_SORT},
          {kRadioFirst, RadioButton, "One", 7, 58, 40, 10, WS_GROUP},
          {kRadioFirst + 1, RadioButton, "Two", 50, 58, 40, 10},
          {kRadioFirst + 2, RadioButton, "Three", 93, 58, 40, 10},
          {IDC_STATIC, GroupBox, "Frame", 5, 70, 190, 25, WS_GROUP},
          {kCheck, CheckBox, "Check", 10, 80, 60, 10, WS_TABSTOP},
      },
  };
}

}  // namespace test_dialog

CTestDialog::CTestDialog() {
  // Qt needs its application object before any widget is made.
  TestApplication();
  CreateIndirect(test_dialog::Template());
}

LRESULT CTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the base class handles it, so messages sent during that handling come later in
  // the log.
  m_messages.push_back({message, wParam, lParam, std::this_thread::get_id()});
  return CDialog::WindowProc(message, wParam, lParam);
}

std::vector<CTestDialog::Message> CTestDialog::Seen(UINT message) const {
  std::vector<Message> seen;
  for (const Message& each : m_messages) {
    if (each.message == message) seen.push_back(each);
  }
  return seen;
}

std::vector<int> CTestDialog::Commands() const {
  std::vector<int> commands;
  // The low word is the command id; a wParam of 0x0001000A gives 10.
  for (const Message& each : Seen(WM_COMMAND)) commands.push_back(LOWORD(each.wParam));
  return commands;
}

QWidget& CTestDialog::Widget() const { return CNativeWindow::Required(*this); }

QWidget& CTestDialog::Item(int id) const { return CNativeWindow::Required(*GetDlgItem(id)); }

void CTestDialog::DoDataExchange(CDataExchange* pDX) {
  using namespace test_dialog;
  DDX_Text(pDX, kNumber, m_nNumber);
  // Must directly follow the exchange of the number it checks; 1 and 1440 are both accepted.
  DDV_MinMaxInt(pDX, m_nNumber, 1, 1440);
  DDX_Text(pDX, kText, m_sText);
  DDX_Text(pDX, kLines, m_sLines);
  DDX_Control(pDX, kList, m_list);
  DDX_Radio(pDX, kRadioFirst, m_nChoice);
  DDX_Check(pDX, kCheck, m_nCheck);
}
