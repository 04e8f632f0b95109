/*
 * Drives and reads a dialog by control id for the window tests. The calls find their control
 * through Control, and those needing a certain kind go on through ControlOf; both throw
 * std::logic_error, so a mistaken test stops at once. Typing, clicks, keys and waiting are handed
 * to the toolkit's helpers.
 */
#include "tests/ui/window_driver.h"

#include "framework/button.h"
#include "framework/combo_box.h"
#include "framework/edit.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The pointer cast gives null for another kind, which allows an error naming the id.
template <class Kind>
Kind& ControlOf(const CDialog& dialog, int id) {
  auto* control = dynamic_cast<Kind*>(&Control(dialog, id));
  if (control == nullptr) throw std::logic_error("control " + std::to_string(id) + " is of another kind");
  return *control;
}

}  // namespace

CWnd& Control(const CDialog& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  if (control == nullptr) throw std::logic_error("no control " + std::to_string(id));
  return *control;
}

std::string Text(const CDialog& dialog, int id) { return Control(dialog, id).GetWindowText(); }

std::vector<std::string> Items(const CDialog& dialog, int id) {
  const auto& box = ControlOf<CComboBox>(dialog, id);
  std::vector<std::string> items;
  for (int i = 0; i < box.GetCount(); ++i) items.push_back(box.GetLBText(i));
  return items;
}

// The end is exclusive: a selection from 2 to 5 in "123456" gives "345", and an empty selection
// gives "".
std::string SelectedText(const CDialog& dialog, int id) {
  int start = 0;
  int end = 0;
  ControlOf<CEdit>(dialog, id).GetSel(start, end);
  return Text(dialog, id).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

bool Checked(const CDialog& dialog, int id) { return ControlOf<CButton>(dialog, id).GetCheck() == BST_CHECKED; }

bool Enabled(const CDialog& dialog, int id) { return Control(dialog, id).IsWindowEnabled() != FALSE; }

void Type(const CDialog& dialog, int id, const std::string& text) { TypeText(Control(dialog, id), text); }

void Choose(CDialog& dialog, int id, const std::string& item) {
  auto& box = ControlOf<CComboBox>(dialog, id);
  const std::vector<std::string> items = Items(dialog, id);
  const auto found = std::ranges::find(items, item);
  if (found == items.end()) throw std::logic_error("box " + std::to_string(id) + " has no " + item);
  // The iterator's distance from the start is the index: "COM2" in {"COM1", "COM2"} gives 1. With
  // duplicates the first is chosen.
  box.SetCurSel(static_cast<int>(found - items.begin()));
  // SetCurSel by itself doesn't notify the dialog, so the message a user's choice would cause is
  // sent here, with the id in the low word and the code in the high word.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE));
}

void Click(const CDialog& dialog, int id) { ClickButton(Control(dialog, id)); }

void Press(const CDialog& dialog, int focusedId, UINT virtualKey) { PressKey(Control(dialog, focusedId), virtualKey); }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return PumpMessagesUntil(done, timeout);
}

// The condition never holds, so the loop keeps handling messages until the time is up; a plain
// sleep would hold back timers and posted messages.
void Wait(std::chrono::milliseconds time) { PumpMessagesUntil([] { return false; }, time); }
