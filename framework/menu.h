// Menus: loaded from a menu resource or built item by item. A popup menu is
// tracked at a screen position; the chosen item's command is posted to the
// owner window as WM_COMMAND once the menu has closed.
#pragma once

#include "framework/win_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Replaces the items with those of menu resource `nIDResource`; FALSE when
  // the resource module has no such menu.
  BOOL LoadMenu(UINT nIDResource);
  // Empties the menu.
  BOOL DestroyMenu();

  // MF_STRING with a command id and text, or MF_SEPARATOR.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const std::string& text = {});
  // The popup at position `nPos`, or nullptr when that item is no popup.
  CMenu* GetSubMenu(int nPos) const;
  // Shows the item (MF_BYCOMMAND: the item with that command; MF_BYPOSITION:
  // the item at that position) as the default, in bold.
  BOOL SetMenuDefaultItem(UINT uItem, UINT fByPos);

  int GetMenuItemCount() const;
  // The command of the item at `nPos`; 0 for a separator or popup.
  UINT GetMenuItemID(int nPos) const;
  std::string GetMenuString(int nPos) const;
  BOOL IsSeparator(int nPos) const;
  // The default item's command (MF_BYCOMMAND) or position (MF_BYPOSITION),
  // or -1 when there is none.
  int GetMenuDefaultItem(UINT fByPos) const;

  // Shows the menu at (x, y) in screen coordinates, TPM_RIGHTALIGN putting
  // its right edge there, and returns when it closes. The chosen command is
  // posted to `pWnd`.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) const;

 private:
  struct Item {
    UINT flags = MF_STRING;
    UINT id = 0;
    std::string text;
    std::unique_ptr<CMenu> popup;
  };

  const Item* ItemAt(int nPos) const;

  std::vector<Item> m_items;
  int m_nDefaultItem = -1;
};

// Tests answer popup menus instead of a user: while a hook is set, every
// menu that would be shown goes to it with its flags and position, and the
// command it returns (0 for none) is taken as chosen.
using PopupMenuHook = std::function<UINT(const CMenu& menu, UINT flags, POINT at)>;
void SetPopupMenuHook(PopupMenuHook hook);
