// Popup menus on Windows' own menus.
#include "framework/menu.h"

#include "framework/win32/menu_calls.h"
#include "framework/win32/native_window.h"
#include "framework/wnd.h"

#include <stdexcept>
#include <utility>

namespace {

PopupMenuHook& Hook() {
  // Built on first use, so a hook can be set even while other static objects are being
  // initialised.
  static PopupMenuHook hook;
  return hook;
}

std::vector<win32::PopupLine> LinesOf(const CMenu& menu) {
  std::vector<win32::PopupLine> lines;
  for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
    win32::PopupLine line;
    line.separator = menu.IsSeparator(pos) != FALSE;
    line.id = menu.GetMenuItemID(pos);
    line.text = menu.GetMenuString(pos);
    line.isDefault = pos == menu.GetMenuDefaultItem(MF_BYPOSITION);
    // Submenus are copied by recursion, to any depth.
    if (const CMenu* popup = menu.GetSubMenu(pos)) line.popup = LinesOf(*popup);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

// An empty hook brings Windows' own menus back.
void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) const {
  if (pWnd == nullptr) throw std::logic_error("a popup menu needs an owner window");
  // With a hook set, no Windows menu opens and the owner needs no native window. Either way 0
  // means that nothing was chosen.
  const UINT command = Hook() ? Hook()(*this, nFlags, POINT{x, y})
                              : win32::TrackPopup(LinesOf(*this), nFlags, x, y, CNativeWindow::Required(*pWnd).hwnd);
  // TrackPopup returns the command without notifying the owner, so it is posted here; the result
  // is TRUE even when nothing was chosen.
  if (command != 0) pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), 0);
  return TRUE;
}
