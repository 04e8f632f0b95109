/*
 * Makes control objects by kind, finds them by id and exchanges their values with the dialog's
 * fields. The map owns the controls, while anything that depends on order, such as radio groups
 * and the first focus, walks the template's control list. WM_INITDIALOG comes through
 * DefWindowProc to OnInitDialog, whose exchange needs the controls to exist already.
 */
#include "framework/dialog.h"

#include "framework/button.h"
#include "framework/combo_box.h"
#include "framework/data_exchange.h"
#include "framework/edit.h"
#include "framework/plot.h"

#include <algorithm>

std::unique_ptr<CWnd> MakeDialogItem(ControlKind kind) {
  // GetRadioGroup casts radio items to CButton unchecked, so RadioButton must keep yielding one.
  switch (kind) {
    case ControlKind::DefPushButton:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      return std::make_unique<CButton>();
    case ControlKind::Edit:
      return std::make_unique<CEdit>();
    case ControlKind::DropDown:
      return std::make_unique<CComboBox>();
    case ControlKind::Plot:
      return std::make_unique<CPlot>();
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Picture:
      break;
  }
  return std::make_unique<CWnd>();
}

BOOL CDialog::Create(UINT nIDTemplate) {
  HINSTANCE module = AfxGetResourceHandle();
  const DialogTemplate* found = module == nullptr ? nullptr : module->FindDialog(nIDTemplate);
  return found == nullptr ? FALSE : CreateIndirect(*found);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  try {
    DoDataExchange(&exchange);
  } catch (const CUserException&) {
    // Fields read before the failing control keep their new values; other exception types pass
    // through to the caller.
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

CWnd* CDialog::GetDlgItem(int nID) const {
  const auto found = m_items.find(nID);
  return found == m_items.end() ? nullptr : found->second.get();
}

std::vector<CButton*> CDialog::GetRadioGroup(int nIDFirst) const {
  std::vector<CButton*> group;
  const auto& controls = m_template.controls;
  auto control = std::ranges::find(controls, nIDFirst, &DialogControl::id);
  if (control == controls.end()) return group;
  // The body runs before the WS_GROUP test, so the first button's own flag does not end its group.
  // With ids 10 (WS_GROUP), 11, 12 and 13 (WS_GROUP), starting at 10 gives 10, 11 and 12. Controls
  // of other kinds in between are skipped.
  do {
    CWnd* item = GetDlgItem(control->id);
    if (control->kind == ControlKind::RadioButton && item != nullptr) group.push_back(static_cast<CButton*>(item));
    ++control;
  } while (control != controls.end() && (control->style & WS_GROUP) == 0);
  return group;
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert) {
  if ((m_template.style & WS_SYSMENU) == 0) return nullptr;
  if (bRevert != FALSE) {
    m_windowMenu.DestroyMenu();
    return nullptr;
  }
  return &m_windowMenu;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::FocusFirstTabStop() {
  for (const DialogControl& control : m_template.controls) {
    CWnd* item = GetDlgItem(control.id);
    // A disabled tab stop is passed over; when none qualifies, the focus is left alone.
    if ((control.style & WS_TABSTOP) != 0 && item != nullptr && item->IsWindowEnabled()) {
      item->SetFocus();
      return;
    }
  }
}
