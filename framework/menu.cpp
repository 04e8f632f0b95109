/*
 * Keeps a menu as a list of items in which a popup item owns a further CMenu, and fills it from a
 * menu template by recursion. Positions are indices into m_items; the getters go through ItemAt,
 * which turns one out of range into nullptr, and then answer with 0, an empty text, FALSE or
 * nullptr. The default item is remembered by position, so DestroyMenu resets it along with the
 * items.
 */
#include "framework/menu.h"

#include "framework/resources.h"

namespace {

void Fill(CMenu& menu, const std::vector<MenuItemTemplate>& items) {
  for (const MenuItemTemplate& item : items) {
    if (!item.popup.empty()) {
      menu.AppendMenu(MF_POPUP, 0, item.text);
      // The popup was just appended, so it is the last item: with two items before it the count is
      // 3 and its position 2.
      Fill(*menu.GetSubMenu(menu.GetMenuItemCount() - 1), item.popup);
    } else if (item.text.empty()) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      menu.AppendMenu(MF_STRING, item.id, item.text);
    }
  }
}

}  // namespace

CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT nIDResource) {
  HINSTANCE module = AfxGetResourceHandle();
  const MenuTemplate* found = module == nullptr ? nullptr : module->FindMenu(nIDResource);
  if (found == nullptr) return FALSE;
  // Emptied only once the template is found, so a failed load keeps the old items.
  DestroyMenu();
  Fill(*this, found->items);
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  m_items.clear();
  m_nDefaultItem = -1;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const std::string& text) {
  Item item;
  item.flags = nFlags;
  if ((nFlags & MF_SEPARATOR) == 0) item.text = text;
  if ((nFlags & MF_POPUP) != 0) {
    item.popup = std::make_unique<CMenu>();
  } else if ((nFlags & MF_SEPARATOR) == 0) {
    item.id = static_cast<UINT>(nIDNewItem);
  }
  m_items.push_back(std::move(item));
  return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
  const Item* item = ItemAt(nPos);
  return item == nullptr ? nullptr : item->popup.get();
}

BOOL CMenu::SetMenuDefaultItem(UINT uItem, UINT fByPos) {
  for (int pos = 0; pos < GetMenuItemCount(); ++pos) {
    // By command, 0 is refused because separators and popups report it as their id.
    const bool matches = fByPos != 0 ? static_cast<UINT>(pos) == uItem : GetMenuItemID(pos) == uItem && uItem != 0;
    if (matches) {
      m_nDefaultItem = pos;
      return TRUE;
    }
  }
  return FALSE;
}

int CMenu::GetMenuItemCount() const { return static_cast<int>(m_items.size()); }

UINT CMenu::GetMenuItemID(int nPos) const {
  const Item* item = ItemAt(nPos);
  return item == nullptr ? 0 : item->id;
}

std::string CMenu::GetMenuString(int nPos) const {
  const Item* item = ItemAt(nPos);
  return item == nullptr ? std::string() : item->text;
}

BOOL CMenu::IsSeparator(int nPos) const {
  const Item* item = ItemAt(nPos);
  return item != nullptr && (item->flags & MF_SEPARATOR) != 0;
}

int CMenu::GetMenuDefaultItem(UINT fByPos) const {
  // -1 passes through for either flag; a popup as default has command 0.
  if (m_nDefaultItem < 0 || fByPos != 0) return m_nDefaultItem;
  return static_cast<int>(GetMenuItemID(m_nDefaultItem));
}

const CMenu::Item* CMenu::ItemAt(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return nullptr;
  return &m_items[static_cast<std::size_t>(nPos)];
}
