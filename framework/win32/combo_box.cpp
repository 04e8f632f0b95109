// Windows' drop-down box does what the framework's promises: it keeps its
// selection and its text field as they are when items come and go, sorts
// with CBS_SORT ignoring case, and CB_SETCURSEL with -1 empties the field.
#include "framework/combo_box.h"

#include "framework/win32/control_calls.h"
#include "framework/win32/combo_tips.h"
#include "framework/win32/native_window.h"

#include <map>
#include <set>
#include <string>

namespace {

void* Box(const CWnd& wnd) { return CNativeWindow::Required(wnd).hwnd; }

}  // namespace

int CComboBox::GetCount() const { return win32::ComboCount(Box(*this)); }

int CComboBox::DeleteString(UINT nIndex) { return win32::ComboDelete(Box(*this), nIndex); }

int CComboBox::AddString(const std::string& text) { return win32::ComboAdd(Box(*this), text.substr(0, text.find('\0'))); }

int CComboBox::SetCurSel(int nSelect) {
  const int selected = win32::ComboSelect(Box(*this), nSelect);
  AfxShowChosenItemTip(*this);
  return selected;
}

void CComboBox::SelectEditText() { win32::ComboSelectEditText(Box(*this)); }

int CComboBox::GetCurSel() const { return win32::ComboSelected(Box(*this)); }

std::string CComboBox::GetLBText(int nIndex) const { return win32::ComboItemText(Box(*this), nIndex); }

namespace {

std::set<void*>& ClosedLists() {
  static std::set<void*> lists;
  return lists;
}

}  // namespace

void AfxNoteListClosed(CComboBox& box) { ClosedLists().insert(Box(box)); }

void AfxForgetClosedLists() { ClosedLists().clear(); }

BOOL CComboBox::GetDroppedState() const {
  return win32::ComboDropped(Box(*this)) || ClosedLists().contains(Box(*this)) ? TRUE : FALSE;
}

void CComboBox::FitDroppedWidth() { win32::ComboFitDroppedWidth(Box(*this)); }

// Windows' drop-down list has no tip per item, so the nearest working means
// stands in: the box itself shows, when the mouse rests on it, the tip of
// the item chosen in it. The tips are kept by item text, as items move when
// a sorted box takes new ones.
namespace {

std::map<void*, std::map<std::string, std::string>>& Tips() {
  static std::map<void*, std::map<std::string, std::string>> tips;
  return tips;
}

}  // namespace

void AfxShowChosenItemTip(CComboBox& box) {
  const auto boxTips = Tips().find(Box(box));
  if (boxTips == Tips().end()) return;
  const std::string chosen = win32::ComboItemText(Box(box), box.GetCurSel());
  const auto tip = boxTips->second.find(chosen);
  box.SetTipText(tip == boxTips->second.end() ? std::string() : tip->second);
}

int CComboBox::SetItemTip(int nIndex, const std::string& text) {
  if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
  Tips()[Box(*this)][win32::ComboItemText(Box(*this), nIndex)] = text;
  AfxShowChosenItemTip(*this);
  return nIndex;
}
