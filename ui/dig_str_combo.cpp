/*
 * Keeps the list and m_Values in step, so a position found in the pairs also serves as the list's
 * selection index.
 */
#include "ui/dig_str_combo.h"

#include "framework/invalid_arg_exception.h"

void CDigStrCombo::ClearValues() {
  // Each deletion moves the rest up, so item 0 goes every time.
  for (int count = GetCount(); count > 0; --count) DeleteString(0);
  m_Values.RemoveAll();
}

void CDigStrCombo::AddValue(int nValue, const std::string& sText) {
  m_Values.Add(CComboValue{nValue, sText});
  AddString(sText);
}

void CDigStrCombo::SelectValue(int nValue) { Select(m_Values.FindValue(nValue)); }

void CDigStrCombo::SelectText(const std::string& sText) { Select(m_Values.FindText(sText)); }

const std::string& CDigStrCombo::GetSelectedText() { return SelectedPair().sText; }

int CDigStrCombo::GetSelectedValue() { return SelectedPair().nValue; }

void CDigStrCombo::Select(INT_PTR nIndex) {
  // Comes before the throw, so that -1 still clears the old selection.
  SetCurSel(static_cast<int>(nIndex));
  if (nIndex < 0) AfxThrowInvalidArgException();
  SetWindowText(m_Values[nIndex].sText);
}

const CComboValue& CDigStrCombo::SelectedPair() {
  INT_PTR selected = GetCurSel();
  // No selection reads as 0; in an empty box 0 >= 0 then throws.
  if (selected < 0) selected = 0;
  if (selected >= m_Values.GetSize()) AfxThrowInvalidArgException();
  return m_Values[selected];
}
