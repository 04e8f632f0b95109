// A modeless dialog built from a dialog template: its controls, addressed by
// id, are made in template order, which is also the tab order. Enter presses
// the default button (or the push button that has the focus), Esc issues
// command IDCANCEL, F1 the help command ID_HELP, and the close box the
// window menu's close command (SC_CLOSE). When the template has WS_SYSMENU,
// the dialog's context menu is its window menu (GetSystemMenu), whose
// commands arrive as WM_SYSCOMMAND.
#pragma once

#include "framework/menu.h"
#include "framework/resources.h"
#include "framework/wnd.h"

#include <map>
#include <memory>
#include <vector>

class CButton;
class CDataExchange;

// The program's object for a control of that kind: a CButton, CEdit or
// CComboBox, or a plain CWnd for frames, labels and pictures.
std::unique_ptr<CWnd> MakeDialogItem(ControlKind kind);

class CDialog : public CWnd {
 public:
  CDialog();
  ~CDialog() override;

  // Builds the dialog from template `nIDTemplate` of the resource module and
  // initialises it: WM_INITDIALOG reaches OnInitDialog through WindowProc,
  // and when that returns TRUE the first tab stop gets the focus. A template
  // with WS_VISIBLE then shows the dialog, unless its initialisation already
  // showed or hid it. FALSE when the module has no such template.
  BOOL Create(UINT nIDTemplate);
  BOOL CreateIndirect(const DialogTemplate& dialogTemplate);

  // The base initialisation: one exchange to the controls. TRUE lets the
  // first tab stop have the focus.
  virtual BOOL OnInitDialog();

  // Runs DoDataExchange: TRUE reads the controls into the fields with
  // validation and reports whether that succeeded; FALSE writes the fields
  // into the controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // The control with that id, or nullptr. Buttons are CButton, edits CEdit
  // and drop-down boxes CComboBox.
  CWnd* GetDlgItem(int nID) const;
  // The radio buttons of the group that begins with `nIDFirst`, in template
  // order, up to the next control that begins a group (WS_GROUP).
  std::vector<CButton*> GetRadioGroup(int nIDFirst) const;

  // The window menu, or nullptr when the template has no WS_SYSMENU. With
  // bRevert it is emptied and nullptr returned.
  CMenu* GetSystemMenu(BOOL bRevert);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FocusFirstTabStop();

  DialogTemplate m_template;
  std::map<int, std::unique_ptr<CWnd>> m_items;
  CMenu m_windowMenu;
};
