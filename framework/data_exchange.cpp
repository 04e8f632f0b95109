/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives: FALSE fills the controls, anything else reads them back. Each exchange first prepares its
 * control, which records it as the last one used. A failed check shows a message and calls Fail,
 * which returns the user to that control and throws CUserException, so the exchanges after it do
 * not run.
 */
#include "framework/data_exchange.h"

#include "framework/button.h"
#include "framework/dialog.h"
#include "framework/edit.h"
#include "framework/message_box.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// The part of a field that a "%d" scan of a 64-character buffer sees.
constexpr std::size_t kScannedLength = 63;

bool IsScanBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an integer the way "%d" does. Digits beyond the range of int wrap
// around, as the runtime's scan does, rather than fail.
std::optional<int> ScanInt(std::string_view text) {
  text = text.substr(0, kScannedLength);
  std::size_t pos = 0;
  while (pos < text.size() && IsScanBlank(text[pos])) ++pos;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  if (pos == text.size() || !IsDigit(text[pos])) return std::nullopt;
  // Unsigned arithmetic wraps with defined results where int would overflow: "4294967297" becomes
  // 1. Digits end at the first other character, so "12ab" gives 12, while "ab" gives no value.
  std::uint32_t magnitude = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    magnitude = magnitude * 10U + static_cast<std::uint32_t>(text[pos] - '0');
  }
  return static_cast<int>(negative ? 0U - magnitude : magnitude);
}

std::string RangePrompt(int minVal, int maxVal) {
  std::string prompt = "Please enter an integer between %1 and %2.";
  prompt.replace(prompt.find("%1"), 2, std::to_string(minVal));
  prompt.replace(prompt.find("%2"), 2, std::to_string(maxVal));
  return prompt;
}

}  // namespace

CWnd& CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* control = m_pDlgWnd->GetDlgItem(nIDC);
  if (control == nullptr) throw std::logic_error("the dialog has no control " + std::to_string(nIDC));
  m_pLastControl = control;
  // Cleared so that a failure on a control that is not an edit does not select text in an earlier
  // field.
  m_pLastEdit = nullptr;
  return *control;
}

CEdit& CDataExchange::PrepareEditCtrl(int nIDC) {
  auto* edit = dynamic_cast<CEdit*>(&PrepareCtrl(nIDC));
  if (edit == nullptr) throw std::logic_error("control " + std::to_string(nIDC) + " is no edit");
  m_pLastEdit = edit;
  return *edit;
}

// Never returns, so callers need no return after it. Focus moves before the throw, and an edit
// also gets its whole text selected, ready for retyping.
void CDataExchange::Fail() {
  if (m_pLastControl != nullptr) m_pLastControl->SetFocus();
  if (m_pLastEdit != nullptr) m_pLastEdit->SetSel(0, -1);
  throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  CEdit& edit = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate == FALSE) {
    edit.SetWindowText(std::to_string(value));
    return;
  }
  const std::optional<int> scanned = ScanInt(edit.GetWindowText());
  if (!scanned) {
    AfxMessageBox("Please enter an integer.", MB_OK);
    pDX->Fail();
  }
  // Reached only after a successful scan; on bad input the variable keeps its old value.
  value = *scanned;
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  CEdit& edit = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate == FALSE) {
    edit.SetWindowText(value);
  } else {
    value = edit.GetWindowText();
  }
}

// Has no control number of its own: Fail goes to the last prepared control, so this must directly
// follow the exchange of the field it checks.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate == FALSE || (value >= minVal && value <= maxVal)) return;
  AfxMessageBox(RangePrompt(minVal, maxVal), MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // A control that is already attached is left alone, so repeated exchanges do not subclass it
  // again.
  if (rControl.GetSafeHwnd() != nullptr) return;
  pDX->PrepareCtrl(nIDC);
  rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  pDX->PrepareCtrl(nIDC);
  const std::vector<CButton*> group = pDX->m_pDlgWnd->GetRadioGroup(nIDC);
  // Stays -1 when no button in the group is checked. When filling, a value of 1 in a group of
  // three checks only the second button, and -1 clears them all.
  if (pDX->m_bSaveAndValidate != FALSE) value = -1;
  for (std::size_t position = 0; position < group.size(); ++position) {
    const auto index = static_cast<int>(position);
    if (pDX->m_bSaveAndValidate == FALSE) {
      group[position]->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
    } else if (group[position]->GetCheck() != BST_UNCHECKED) {
      value = index;
    }
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  auto* box = dynamic_cast<CButton*>(&pDX->PrepareCtrl(nIDC));
  if (box == nullptr) throw std::logic_error("control " + std::to_string(nIDC) + " is no button");
  if (pDX->m_bSaveAndValidate != FALSE) {
    value = box->GetCheck();
    return;
  }
  // The reset also reaches the caller's variable, since value is a reference: 5 becomes 0 there
  // and the box is shown unchecked.
  if (value < 0 || value > 2) value = 0;
  box->SetCheck(value);
}
