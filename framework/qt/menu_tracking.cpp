/*
 * Shows a CMenu as a popup and reports the chosen command. TrackMenu asks the hook if one is set;
 * otherwise it copies the menu into a temporary QMenu and waits for it to close. TrackPopupMenu
 * posts the result to a window as WM_COMMAND.
 */
#include "framework/qt/menu_tracking.h"

#include "framework/menu.h"
#include "framework/qt/window_text.h"
#include "framework/wnd.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {

PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}

void Fill(QMenu& shown, const CMenu& menu) {
  for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
    if (menu.IsSeparator(pos)) {
      shown.addSeparator();
    } else if (const CMenu* popup = menu.GetSubMenu(pos)) {
      Fill(*shown.addMenu(ToWindowText(menu.GetMenuString(pos))), *popup);
    } else {
      QAction* action = shown.addAction(ToWindowText(menu.GetMenuString(pos)));
      // TrackMenu reads the command back from here once the item is chosen.
      action->setData(menu.GetMenuItemID(pos));
      if (pos == menu.GetMenuDefaultItem(MF_BYPOSITION)) shown.setDefaultAction(action);
    }
  }
}

}  // namespace

void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

UINT TrackMenu(const CMenu& menu, UINT flags, QPoint at) {
  if (Hook()) return Hook()(menu, flags, POINT{at.x(), at.y()});
  QMenu shown;
  Fill(shown, menu);
  // With right alignment `at` is the menu's right edge: x = 500 and a width of 120 open it at 380.
  // The width is known only after Fill.
  if ((flags & TPM_RIGHTALIGN) != 0) at.rx() -= shown.sizeHint().width();
  const QAction* chosen = shown.exec(at);
  return chosen == nullptr ? 0 : chosen->data().toUInt();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) const {
  const UINT command = TrackMenu(*this, nFlags, QPoint(x, y));
  // Posted, so the handler runs later from the event loop and not inside this call.
  if (command != 0 && pWnd != nullptr) pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), 0);
  return TRUE;
}
