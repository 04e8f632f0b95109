// Windows' drop-down box does what the framework's promises: it keeps its
// selection and its text field as they are when items come and go, sorts
// with CBS_SORT ignoring case, and CB_SETCURSEL with -1 empties the field.
#include "framework/combo_box.h"

#include "framework/win32/control_calls.h"
#include "framework/win32/native_window.h"

#include <stdexcept>

namespace {

void* Box(const CWnd& wnd) { return CNativeWindow::Required(wnd).hwnd; }

}  // namespace

int CComboBox::GetCount() const { return win32::ComboCount(Box(*this)); }

int CComboBox::DeleteString(UINT nIndex) { return win32::ComboDelete(Box(*this), nIndex); }

int CComboBox::AddString(const std::string& text) { return win32::ComboAdd(Box(*this), text.substr(0, text.find('\0'))); }

int CComboBox::SetCurSel(int nSelect) { return win32::ComboSelect(Box(*this), nSelect); }

int CComboBox::GetCurSel() const { return win32::ComboSelected(Box(*this)); }

// A tip per list item needs a list window of the program's own; Windows'
// drop-down list has none. The port list's tips name the device behind a
// COM name, and on Windows a COM name is its own device, so none is given.
int CComboBox::SetItemTip(int nIndex, const std::string& text) {
  if (nIndex < 0 || nIndex >= GetCount()) return CB_ERR;
  if (!text.empty()) throw std::logic_error("drop-down list items have no tips on Windows");
  return nIndex;
}
