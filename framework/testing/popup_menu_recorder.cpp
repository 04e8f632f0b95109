/*
 * Installs a hook that copies each menu's items before answering; it captures `this`, so the
 * destructor must clear it.
 */
#include "framework/testing/popup_menu_recorder.h"

#include "framework/menu.h"

CPopupMenuRecorder::CPopupMenuRecorder(UINT chosenCommand) : m_chosenCommand(chosenCommand) {
  SetPopupMenuHook([this](const CMenu& menu, UINT flags, POINT at) {
    Shown shown{{}, menu.GetMenuDefaultItem(MF_BYCOMMAND), flags, at};
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
      shown.items.push_back({menu.GetMenuString(pos), menu.GetMenuItemID(pos)});
    }
    m_menus.push_back(shown);
    // Read when the menu is shown, so Choose affects later menus.
    return m_chosenCommand;
  });
}

CPopupMenuRecorder::~CPopupMenuRecorder() { SetPopupMenuHook(nullptr); }
